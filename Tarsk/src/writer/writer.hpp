#pragma once
// The DXF writers: a DxfDocument to an ASCII or binary DXF file of any version R10 to R2018.
//
// What goes in: the document (prepared in place: its handle counter is raised above every
// handle it holds and its handle seed follows; nothing else of it changes), the target version
// and the format. What comes back: the file's bytes, or for the file entries a report once the
// file is in place. Entity kinds a version cannot express are written in an older form where
// one exists (counted in WriteReport::converted, with what they became in `produced`) and are
// otherwise left out and counted per DXF type name in WriteReport::dropped, so a caller can
// tell the user what the old format loses. R14 and older files get table names of the old form
// (written from a renamed copy), and every file gets the layers, linetypes and text styles its
// entities name but its tables lack.
//
// Files are written whole: the bytes go to "<target>.orvotmp" beside the target, which is
// flushed, synced and renamed over the target. On any failure the target is left as it was and
// the error (DxfError::Io naming the path and the system's reason) is returned.
#include <tarsk/reader/error.hpp>
#include <tarsk/sections/document.hpp>
#include <tarsk/writer/pair_output.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace tarsk::writer {

struct WriteReport {
  std::uint64_t bytes = 0;
  std::uint64_t entities = 0;                       // entity records written (sub-records included)
  std::map<std::string, std::uint64_t> dropped;     // DXF type name -> entities left out
  std::map<std::string, std::uint64_t> converted;   // DXF type name -> entities written in an older form
  std::map<std::string, std::uint64_t> produced;    // DXF type name -> records those older forms made
};

struct WrittenDxf {
  std::string bytes;
  WriteReport report;
};

// The whole file in memory. Never fails: only the file layer can.
[[nodiscard]] WrittenDxf write_dxf_bytes(DxfDocument& document, DxfVersion version, DxfFormat format);

// ASCII DXF of any version (R10 and R12 take the old layout without classes, objects or
// subclass markers).
[[nodiscard]] DxfResult<WriteReport> write_fast_ascii_dxf(DxfDocument& document, const std::filesystem::path& target,
                                                          DxfVersion version);
// Binary DXF of any version.
[[nodiscard]] DxfResult<WriteReport> write_binary_dxf(DxfDocument& document, const std::filesystem::path& target,
                                                      DxfVersion version);

}  // namespace tarsk::writer
