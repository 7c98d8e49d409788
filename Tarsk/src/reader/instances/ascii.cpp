// The ASCII instance: every generic reader compiled for the ASCII pair source, with the lenient
// policy of the application's import and the strict one.
#include <tarsk/reader/document_reader.ipp>
#include <tarsk/reader/instances.hpp>

namespace tarsk {
template struct LenientReaderT<AsciiReader>;
TARSK_READER_INSTANCE(template, AsciiReader, AsciiPolicy)
}  // namespace tarsk
