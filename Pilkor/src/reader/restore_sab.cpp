// The record restore over SAB bytes.
#include <pilkor/reader/restore.ipp>

namespace pilkor::reader {

template AcisResult<AcisRecord> restore_record<SabLexer>(std::string_view, SabLexer&, std::uint32_t);
template AcisResult<std::vector<double>> read_knot_vector<SabLexer>(SabLexer&, std::int64_t);
template AcisResult<std::vector<double>> read_knot_pairs<SabLexer>(SabLexer&, std::int64_t);
template AcisResult<std::string> read_bs3_form<SabLexer>(SabLexer&);

}  // namespace pilkor::reader
