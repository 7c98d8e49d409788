// The ASCII instance with the strict policy (no damaged-entity recovery, unknown block entities
// skipped). The policy-free templates are compiled by ascii.cpp.
#include <tarsk/reader/document_reader.ipp>
#include <tarsk/reader/instances.hpp>

namespace tarsk {
TARSK_READER_POLICY(template, AsciiReader, StrictPolicy)
}  // namespace tarsk
