// Template bodies: the lenient document reader. Included only by the instance files.
#pragma once

#include <tarsk/reader/document_reader.hpp>
#include <tarsk/reader/entities_section.ipp>

namespace tarsk {

template <PairSource R>
DxfResult<std::optional<DxfPair>> LenientReaderT<R>::next_pair_recovering() {
  int retries = 0;
  for (;;) {
    auto next = reader.next_pair();
    if (next || next.error().code() != DxfErrc::ParseError || retries >= 100) return next;
    ++retries;
    ++recovered_errors;
  }
}

namespace detail {

template <PairSource R>
DxfResult<void> skip_section(LenientReaderT<R>& lenient) {
  for (;;) {
    KIT_TRY_ASSIGN(std::optional<DxfPair> pair, lenient.next_pair_recovering());
    if (!pair || pair->is_endsec()) return {};
  }
}

template <PairSource R>
DxfResult<void> read_table_record(R& r, const std::string& type, TablesSection& lists) {
  auto into = [](auto& list, auto result) -> DxfResult<void> {
    if (!result) return kit::Err(std::move(result).error());
    list.push_back(std::move(*result));
    return {};
  };
  if (type == "LAYER") return into(lists.layers, read_layer(r));
  if (type == "LTYPE") return into(lists.linetypes, read_linetype(r));
  if (type == "STYLE") return into(lists.text_styles, read_text_style(r));
  if (type == "DIMSTYLE") return into(lists.dim_styles, read_dimstyle(r));
  if (type == "VIEW") return into(lists.views, read_view(r));
  if (type == "UCS") return into(lists.ucs, read_ucs(r));
  if (type == "VPORT") return into(lists.vports, read_vport(r));
  if (type == "APPID") return into(lists.app_ids, read_appid(r));
  if (type == "BLOCK_RECORD") return into(lists.block_records, read_block_record(r));
  return skip_entity(r);
}

// The table's own pairs: its handle and 102 groups are kept, the rest (count, markers) is not.
template <PairSource R>
DxfResult<void> read_table_head(R& r, const std::string& table, TablesSection& lists) {
  DxfTableHead head;
  head.name = table;
  bool in_group = false;
  for (;;) {
    KIT_TRY_ASSIGN(const DxfPair* peeked, r.peek_pair());
    if (peeked == nullptr || peeked->code == 0) break;
    KIT_TRY_ASSIGN(std::optional<DxfPair> taken, r.next_pair());
    const DxfPair& p = *taken;
    if (p.code == 102) in_group = p.value_str().starts_with("{");
    if (p.code == 102 || in_group) head.extra_codes.push_back({p.code, std::string(p.value_str())});
    if (p.code == 5 && head.handle == 0) head.handle = detail::handle_or_zero(p);
  }
  lists.heads.push_back(std::move(head));
  return {};
}

}  // namespace detail

template <PairSource R>
DxfResult<TablesSection> read_tables_section(R& r) {
  TablesSection lists;
  for (;;) {
    KIT_TRY_ASSIGN(std::optional<DxfPair> pair, r.next_pair());
    if (!pair || pair->is_endsec()) return lists;
    // A section without its ENDSEC ends where the next section begins.
    if (pair->is_section()) {
      r.push_back(std::move(*pair));
      return lists;
    }
    if (!pair->is_marker("TABLE")) continue;
    KIT_TRY_ASSIGN(DxfPair name_pair, r.expect_group_code(2));
    const std::string table = upper_name(name_pair.value_str());
    KIT_TRY(detail::read_table_head(r, table, lists));
    // Worded without a line: the threaded read sees the section's end as the end of its text.
    auto unclosed = [&] { lists.warnings.push_back(fmt::format("table '{}' has no ENDTAB", table)); };
    for (;;) {
      KIT_TRY_ASSIGN(std::optional<DxfPair> rec, r.next_pair());
      if (!rec) {
        unclosed();
        return lists;
      }
      if (rec->code != 0) continue;
      if (rec->is_marker("ENDTAB")) break;
      // A table without its ENDTAB ends with the section instead of swallowing the rest.
      if (rec->is_endsec() || rec->is_marker("EOF")) {
        unclosed();
        if (rec->is_marker("EOF")) r.push_back(std::move(*rec));
        return lists;
      }
      if (rec->is_section()) {
        unclosed();
        r.push_back(std::move(*rec));
        return lists;
      }
      const std::string type = upper_name(rec->value_str());
      if (type == table) {
        KIT_TRY(detail::read_table_record(r, type, lists));
      } else {
        KIT_TRY(skip_entity(r));
      }
    }
  }
}

template <PairSource R>
DxfResult<std::vector<DxfClass>> read_classes_section(R& r) {
  std::vector<DxfClass> classes;
  for (;;) {
    KIT_TRY_ASSIGN(std::optional<DxfPair> pair, r.next_pair());
    if (!pair || pair->is_endsec()) return classes;
    // A section without its ENDSEC ends where the next section begins.
    if (pair->is_section()) {
      r.push_back(std::move(*pair));
      return classes;
    }
    if (!pair->is_marker("CLASS")) continue;
    DxfClass c;
    for (;;) {
      KIT_TRY_ASSIGN(const DxfPair* peeked, r.peek_pair());
      if (peeked == nullptr || peeked->code == 0) break;
      KIT_TRY_ASSIGN(std::optional<DxfPair> taken, r.next_pair());
      const DxfPair& p = *taken;
      switch (p.code) {
        case 1: c.record_name = std::string(p.value_str()); break;
        case 2: c.cpp_class_name = std::string(p.value_str()); break;
        case 3: c.app_name = std::string(p.value_str()); break;
        case 90: c.proxy_flags = p.as_i32().value_or(0); break;
        case 91: c.instance_count = p.as_i32().value_or(0); break;
        case 280: { auto v = p.as_i16(); c.was_proxy = v && *v != 0; break; }
        case 281: { auto v = p.as_i16(); c.is_entity = v && *v != 0; break; }
        default: break;
      }
    }
    DxfDocument::add_class(classes, std::move(c));
  }
}

template <PairSource R, class Policy>
DxfResult<std::vector<DxfBlock>> read_blocks_section(R& r, ReadDiagnostics& diag) {
  std::vector<DxfBlock> blocks;
  for (;;) {
    KIT_TRY_ASSIGN(std::optional<DxfPair> pair, r.next_pair());
    if (!pair || pair->is_endsec()) return blocks;
    // A section without its ENDSEC ends where the next section begins.
    if (pair->is_section()) {
      r.push_back(std::move(*pair));
      return blocks;
    }
    if (!pair->is_marker("BLOCK")) continue;
    KIT_TRY_ASSIGN(DxfBlock block, (read_block<R, Policy>(r, diag)));
    blocks.push_back(std::move(block));
  }
}


template <PairSource R, class Policy>
DxfResult<LenientReadResult> read_dxf_document(LenientReaderT<R>& lenient) {
  DxfDocument doc;
  R& r = lenient.reader;

  // A section failed with `e`: warn, then skip its rest; a failing skip is a section error.
  auto section_failed = [&](const char* what, const DxfError& e) -> std::optional<DxfError> {
    if constexpr (Policy::on_section_error == OnSectionError::Abort) {
      (void)what;
      return e;
    }
    lenient.warnings.push_back(fmt::format("{}: {}", what, e.to_string()));
    if (auto skipped = detail::skip_section(lenient); !skipped) return std::move(skipped).error();
    return std::nullopt;
  };

  for (;;) {
    auto next = Policy::on_bad_pair == OnBadPair::Resynchronise ? lenient.next_pair_recovering() : r.next_pair();
    if (!next) {
      if constexpr (Policy::on_bad_pair == OnBadPair::Fail) return kit::Err(std::move(next).error());
      ++lenient.read_errors;
      lenient.warnings.push_back(fmt::format("Line {}: {}", r.line(), next.error().to_string()));
      continue;
    }
    std::optional<DxfPair> pair = std::move(*next);
    if (!pair || pair->is_marker("EOF")) break;
    if (!pair->is_section()) continue;

    std::optional<DxfError> section_error;
    if constexpr (Policy::on_bad_pair == OnBadPair::Fail) {
      // The strict readers name the missing code: "Unexpected EOF, expected group code 2" or
      // "Unexpected group code {}, expected 2".
      auto expected = r.expect_group_code(2);
      if (!expected) return kit::Err(std::move(expected).error());
      r.push_back(std::move(*expected));
    }
    auto name_pair = lenient.next_pair_recovering();
    if (!name_pair) {
      section_error = std::move(name_pair).error();
    } else if (!*name_pair || (*name_pair)->code != 2) {
      section_error = DxfError::parse(r.line(), "Expected section name");
    } else {
      const std::string name = upper_name((*name_pair)->value_str());
      ReadDiagnostics diag;
      if (name == "HEADER") {
        if (auto h = read_header_section<R, Policy>(r)) {
          doc.header = std::move(*h);
        } else {
          section_error = section_failed("Header error", h.error());
        }
      } else if (name == "CLASSES") {
        if (auto c = read_classes_section(r)) {
          doc.classes = std::move(*c);
        } else {
          section_error = section_failed("Classes error", c.error());
        }
      } else if (name == "TABLES") {
        if (auto t = read_tables_section(r)) {
          for (std::string& w : t->warnings) lenient.warnings.push_back(std::move(w));
          add_tables_to_document(doc, std::move(*t));
        } else {
          section_error = section_failed("Tables error", t.error());
        }
      } else if (name == "BLOCKS") {
        if (auto b = read_blocks_section<R, Policy>(r, diag)) {
          for (DxfBlock& block : *b) doc.add_block(std::move(block));
        } else {
          section_error = section_failed("Blocks error", b.error());
        }
      } else if (name == "ENTITIES") {
        if (auto e = read_entities_section<R, Policy>(r, diag)) {
          lenient.entity_count += e->size();
          for (DxfEntityBox& box : *e) doc.entities.push_back(std::move(box));
        } else {
          section_error = section_failed("Entities error", e.error());
        }
      } else if (name == "OBJECTS") {
        if (auto o = read_objects_section<R, Policy>(r)) {
          doc.objects = std::move(*o);
        } else {
          section_error = section_failed("Objects error", o.error());
        }
      } else if (name == "ACDSDATA" || name == "THUMBNAILIMAGE") {
        const bool acds = name == "ACDSDATA";
        if (auto text = skip_acdsdata_section(r)) {
          (acds ? doc.acdsdata_raw : doc.thumbnail_raw) = std::move(*text);
        } else {
          section_error = section_failed(acds ? "AcDs capture" : "Thumbnail capture", text.error());
        }
      } else if (auto skipped = detail::skip_section(lenient); !skipped) {
        section_error = std::move(skipped).error();
      }
      for (std::string& w : diag.warnings) lenient.warnings.push_back(std::move(w));
      lenient.skipped_entities += diag.skipped_entities;
      lenient.recovered_errors += diag.recovered_errors;
    }
    if (!section_error) continue;
    if constexpr (Policy::on_section_error == OnSectionError::Abort) return kit::Err(std::move(*section_error));

    ++lenient.section_errors;
    lenient.warnings.push_back("Section error: " + section_error->to_string());
    for (;;) {
      KIT_TRY_ASSIGN(std::optional<DxfPair> resync, lenient.next_pair_recovering());
      if (!resync) break;
      if (resync->is_section() || resync->is_marker("EOF")) {
        r.push_back(std::move(*resync));   // the main loop goes on with it
        break;
      }
    }
  }

  lenient.read_errors += lenient.recovered_errors;
  doc.reconcile_handles();
  LenientReadResult result{std::move(doc),          lenient.warnings,       lenient.read_errors,
                           lenient.entity_count,    lenient.failed,         lenient.section_errors,
                           lenient.skipped_entities};
  return result;
}

}  // namespace tarsk
