#pragma once
// The ACIS stream library: solid models stored as SAT text or SAB bytes.
//
// Reading: read_acis(bytes) -> AcisImport (a new kernel Model with one body per ACIS body that
// could be built, diagnostics, layer names, wires kept beside the model, and the records the
// kernel cannot hold) or AcisError when the header or record structure is unreadable. The bytes
// are borrowed and may be hostile: every read is bounded, counts are checked against the bytes
// left, and every chain walk is bounded.
//
// Writing: write_sat(model) -> SAT text of version 400; write_sab(model, version) -> SAB bytes
// (22300 and 21500 in use). Both only read the model and write every live body.

#include <pilkor/acis_error.hpp>
#include <pilkor/reader/reader.hpp>
#include <pilkor/writer/writer.hpp>
