// The ASCII instance with the strict policy (no damaged-entity recovery, unknown block entities
// skipped). The policy-free templates are compiled by ascii.cpp.
#include <tarsk/reader/document_reader.ipp>
#include <tarsk/reader/instances.hpp>

namespace tarsk {
template DxfResult<DxfHeader> read_header_section<AsciiReader, StrictPolicy>(AsciiReader&);
template DxfResult<std::vector<DxfEntityBox>> read_entities_section<AsciiReader, StrictPolicy>(AsciiReader&,
                                                                                              ReadDiagnostics&);
template DxfResult<DxfBlock> read_block<AsciiReader, StrictPolicy>(AsciiReader&, ReadDiagnostics&);
template DxfResult<ObjectTable> read_objects_section<AsciiReader, StrictPolicy>(AsciiReader&);
template DxfResult<LenientReadResult> read_dxf_document<AsciiReader, StrictPolicy>(LenientReaderT<AsciiReader>&);
}  // namespace tarsk
