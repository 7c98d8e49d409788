#include <pilkor/acis_error.hpp>

namespace pilkor {

AcisError AcisError::io(std::string system_text) {
  AcisError e(AcisErrc::Io);
  e.message_ = std::move(system_text);
  return e;
}
AcisError AcisError::syntax(std::uint64_t offset, std::string message) {
  AcisError e(AcisErrc::Syntax);
  e.offset_ = offset;
  e.message_ = std::move(message);
  return e;
}
AcisError AcisError::header(std::string message) {
  AcisError e(AcisErrc::Header);
  e.message_ = std::move(message);
  return e;
}
AcisError AcisError::unsupported_version(std::uint32_t version) {
  AcisError e(AcisErrc::UnsupportedVersion);
  e.version_ = version;
  return e;
}
AcisError AcisError::unresolved_reference(std::int64_t record) {
  AcisError e(AcisErrc::UnresolvedReference);
  e.record_ = record;
  return e;
}
AcisError AcisError::record_alignment(std::uint64_t entity, std::uint64_t offset, std::string message) {
  AcisError e(AcisErrc::RecordAlignment);
  e.entity_ = entity;
  e.offset_ = offset;
  e.message_ = std::move(message);
  return e;
}
AcisError AcisError::geometry(std::int64_t record, std::string kind_name, std::string message) {
  AcisError e(AcisErrc::GeometryConversion);
  e.record_ = record;
  e.kind_name_ = std::move(kind_name);
  e.message_ = std::move(message);
  return e;
}
AcisError AcisError::opaque_not_lossless(std::string type_name) {
  AcisError e(AcisErrc::OpaqueNotLossless);
  e.message_ = std::move(type_name);
  return e;
}
AcisError AcisError::kernel(hovik::KernelError error) {
  AcisError e(AcisErrc::Kernel);
  e.kernel_ = std::move(error);
  return e;
}

std::string AcisError::to_string() const {
  switch (code_) {
    case AcisErrc::Io: return "I/O hatası: " + message_;
    case AcisErrc::Syntax: return "sözdizimi hatası (ofset " + std::to_string(offset_) + "): " + message_;
    case AcisErrc::Header: return "header hatası: " + message_;
    case AcisErrc::UnsupportedVersion: return "desteklenmeyen ACIS sürümü: " + std::to_string(version_);
    case AcisErrc::UnresolvedReference: return "çözülemeyen referans $" + std::to_string(record_);
    case AcisErrc::RecordAlignment:
      return "record hizalama hatası (entity #" + std::to_string(entity_) + ", ofset " + std::to_string(offset_) +
             "): " + message_;
    case AcisErrc::GeometryConversion:
      return "geometri çevrimi ($" + std::to_string(record_) + " " + kind_name_ + "): " + message_;
    case AcisErrc::OpaqueNotLossless:
      return "SAB'a kayıpsız yazılamayan SAT-kaynaklı opaque entity: '" + message_ +
             "' (lossless SAB için SAB→SAB raw replay / sab_records gerekir)";
    case AcisErrc::Kernel: return kernel_ ? kernel_->to_string() : std::string();
  }
  return {};
}

}  // namespace pilkor
