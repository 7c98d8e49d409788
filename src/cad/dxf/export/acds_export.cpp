#include <orvo/cad/dxf/export/acds_export.hpp>

#include <fmt/format.h>

#include <algorithm>

namespace orvo::cad::dxf::dxf_export {

namespace {

// Code right-aligned in three columns, then the value as given.
void pair(std::string& out, int code, std::string_view value) {
  fmt::format_to(std::back_inserter(out), "{:>3}\r\n{}\r\n", code, value);
}
void padded(std::string& out, int code, long long value, int width) {
  fmt::format_to(std::back_inserter(out), "{:>3}\r\n{:>{}}\r\n", code, value, width);
}
void flag(std::string& out, int code, long long v) { padded(out, code, v, 6); }
void count(std::string& out, int code, long long v) { padded(out, code, v, 9); }

// Schemas 0 and 1 differ in their number, names and the 95 values.
void data_schema(std::string& out, int number, std::string_view schema, std::string_view data, int flag95) {
  pair(out, 0, "ACDSSCHEMA");
  count(out, 90, number);
  pair(out, 1, schema);
  pair(out, 2, "AcDbDs::ID");
  flag(out, 280, 10);
  count(out, 91, 8);
  pair(out, 2, data);
  flag(out, 280, 15);
  count(out, 91, 0);
  pair(out, 101, "ACDSRECORD");
  count(out, 95, flag95);
  count(out, 90, 2);
  pair(out, 2, "AcDbDs::TreatedAsObjectData");
  flag(out, 280, 1);
  flag(out, 291, 1);
  pair(out, 101, "ACDSRECORD");
  count(out, 95, flag95);
  count(out, 90, 3);
  pair(out, 2, "AcDbDs::Legacy");
  flag(out, 280, 1);
  flag(out, 291, 1);
  pair(out, 101, "ACDSRECORD");
  pair(out, 1, "AcDbDs::ID");
  count(out, 90, 4);
  pair(out, 2, "AcDs:Indexable");
  flag(out, 280, 1);
  flag(out, 291, 1);
  pair(out, 101, "ACDSRECORD");
  pair(out, 1, "AcDbDs::ID");
  count(out, 90, 5);
  pair(out, 2, "AcDbDs::HandleAttribute");
  flag(out, 280, 7);
  flag(out, 282, 1);
}

void plain_schema(std::string& out, int number, std::string_view schema, std::string_view name, int code280) {
  pair(out, 0, "ACDSSCHEMA");
  count(out, 90, number);
  pair(out, 1, schema);
  pair(out, 2, name);
  flag(out, 280, code280);
}

}  // namespace

std::string acdsdata_section_text(std::vector<AcdsBody> bodies) {
  std::vector<std::pair<std::string, const AcdsBody*>> ordered;
  for (const AcdsBody& b : bodies) ordered.push_back({fmt::format("{:X}", b.handle), &b});
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  flag(out, 70, 2);
  flag(out, 71, 8);
  data_schema(out, 0, "AcDb3DSolid_ASM_Data", "ASM_Data", 0);
  data_schema(out, 1, "AcDb_Thumbnail_Schema", "Thumbnail_Data", 1);
  plain_schema(out, 2, "AcDbDs::TreatedAsObjectDataSchema", "AcDbDs::TreatedAsObjectData", 1);
  count(out, 91, 0);
  plain_schema(out, 3, "AcDbDs::LegacySchema", "AcDbDs::Legacy", 1);
  count(out, 91, 0);
  plain_schema(out, 4, "AcDbDs::IndexedPropertySchema", "AcDs:Indexable", 1);
  count(out, 91, 0);
  plain_schema(out, 5, "AcDbDs::HandleAttributeSchema", "AcDbDs::HandleAttribute", 7);
  count(out, 91, 1);
  flag(out, 284, 1);
  for (const auto& [handle, body] : ordered) {
    pair(out, 0, "ACDSRECORD");
    pair(out, 90, "0");
    pair(out, 2, "AcDbDs::ID");
    pair(out, 280, "10");
    pair(out, 320, handle);
    pair(out, 2, "ASM_Data");
    pair(out, 280, "15");
    pair(out, 94, std::to_string(body->data.size()));
    constexpr std::size_t kChunk = 127;
    for (std::size_t at = 0; at < body->data.size(); at += kChunk) {
      std::string hex;
      const std::size_t end = std::min(body->data.size(), at + kChunk);
      for (std::size_t i = at; i < end; ++i) fmt::format_to(std::back_inserter(hex), "{:02X}", body->data[i]);
      pair(out, 310, hex);
    }
  }
  pair(out, 0, "ENDSEC");
  return out;
}

std::vector<tarsk::RawPair> pairs_for_acds(const std::vector<tarsk::RawPair>& pairs, const std::string& guid) {
  std::vector<tarsk::RawPair> out;
  bool in_modeler = false;
  for (const tarsk::RawPair& p : pairs) {
    if (p.code == 100) {
      in_modeler = p.value == "AcDbModelerGeometry";
      out.push_back(p);
      if (in_modeler) {
        out.push_back({290, "0"});
        out.push_back({2, guid});
      }
      continue;
    }
    if (in_modeler && (p.code == 1 || p.code == 3 || p.code == 310 || p.code == 70 || p.code == 290 || p.code == 2)) continue;
    out.push_back(p);
  }
  return out;
}

}  // namespace orvo::cad::dxf::dxf_export
