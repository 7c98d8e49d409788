#pragma once
// A DWG of the test data read whole; nothing when the folder, the file or the read fails (the
// tests that use it skip or fail on their own terms).

#include <brenk/reader/file_header.hpp>
#include <brenk/sections/document.hpp>

#include <kit/fs.hpp>

#include <support/testdata.hpp>

#include <optional>
#include <string>

namespace talvern::test {

inline std::optional<brenk::DwgDocument> read_testdata_dwg(const std::string& relative) {
  auto path = testdata_path(relative);
  if (!path) return std::nullopt;
  auto bytes = kit::read_file(*path);
  if (!bytes) return std::nullopt;
  auto header = brenk::reader::read_file_header(*bytes);
  if (!header) return std::nullopt;
  auto doc = brenk::sections::read_dwg_document(*header, *bytes);
  if (!doc) return std::nullopt;
  return std::move(*doc);
}

}  // namespace talvern::test
