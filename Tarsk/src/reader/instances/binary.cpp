// The binary instance: every generic reader compiled for the binary DXF pair source.
#include <tarsk/reader/document_reader.ipp>
#include <tarsk/reader/instances.hpp>

namespace tarsk {
template struct LenientReaderT<BinaryReader>;
TARSK_READER_INSTANCE(template, BinaryReader, BinaryPolicy)
}  // namespace tarsk
