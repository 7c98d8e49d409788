// The in-memory instance: every generic reader compiled for the pair source of the drawing
// exports' own DXF text, with its strict policy.
#include <tarsk/reader/document_reader.ipp>
#include <tarsk/reader/instances.hpp>

namespace tarsk {
template struct LenientReaderT<MemoryReader>;
TARSK_READER_INSTANCE(template, MemoryReader, MemoryPolicy)
}  // namespace tarsk
