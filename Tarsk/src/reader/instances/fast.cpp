// The fast instance: every generic reader compiled for the in-memory pair source of the fast
// entries (sequential and threaded), with its abort-on-section-error policy.
#include <tarsk/reader/document_reader.ipp>
#include <tarsk/reader/instances.hpp>

namespace tarsk {
template struct LenientReaderT<FastReader>;
TARSK_READER_INSTANCE(template, FastReader, FastPolicy)
}  // namespace tarsk
