#include <wirra/cad/sysvars.hpp>

#include <wirra/interp/list.hpp>

#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace wirra::cad {
namespace {

Value reals(std::initializer_list<double> xs) {
  std::vector<Value> items;
  for (double x : xs) items.push_back(Value::real(x));
  return list_from_values(items);
}

std::string acad_prefix() {
  static constexpr std::array<std::string_view, 3> kSupportFolders{
      "C:\\Program Files\\Autodesk\\AutoCAD 2027\\Support",
      "C:\\Program Files\\Autodesk\\AutoCAD 2027\\Support\\en-us",
      "C:\\Program Files\\Autodesk\\AutoCAD 2027\\Express",
  };
  std::string joined;
  for (std::string_view folder : kSupportFolders) {
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::path(folder), ec) || ec) continue;
    if (!joined.empty()) joined += ';';
    joined += folder;
  }
  return joined.empty() ? std::string(".") : joined;
}

}  // namespace

kit::HashMap<std::string, Value> standalone_sysvars() {
  kit::HashMap<std::string, Value> v;
  auto put = [&](std::string_view name, Value value) { v.insert_or_assign(std::string(name), std::move(value)); };
  put("DIMZIN", Value::integer(8));
  put("LUPREC", Value::integer(4));
  put("AUPREC", Value::integer(0));
  put("DIMDEC", Value::integer(2));
  put("UCSORG", reals({0.0, 0.0, 0.0}));
  put("UCSXDIR", reals({1.0, 0.0, 0.0}));
  put("UCSYDIR", reals({0.0, 1.0, 0.0}));
  put("DWGNAME", Value::str("Drawing1.dwg"));
  put("DWGPREFIX", Value::str(""));
  put("DWGTITLED", Value::integer(0));
  put("ACADVER", Value::str("31.0s (ZOZ Iziv)"));
  put("LOGINNAME", Value::str("wirra"));
  put("PROGRAM", Value::str("Wirra"));
  put("PLATFORM", Value::str("Windows"));
  put("SCREENSIZE", reals({1920.0, 1080.0}));
  put("VIEWCTR", reals({0.0, 0.0, 0.0}));
  put("VIEWSIZE", Value::real(1000.0));
  put("EXPERT", Value::integer(0));
  put("CMDECHO", Value::integer(1));
  put("UNDOCTL", Value::integer(5));
  put("UCSFOLLOW", Value::integer(0));
  put("SURFTAB1", Value::integer(6));
  put("SURFTAB2", Value::integer(6));
  put("OSMODE", Value::integer(4133));
  put("ATTREQ", Value::integer(1));
  put("ATTMODE", Value::integer(1));
  put("CECOLOR", Value::str("BYLAYER"));
  put("CELTYPE", Value::str("BYLAYER"));
  put("CLAYER", Value::str("0"));
  put("TEXTSTYLE", Value::str("Standard"));
  put("TEXTSIZE", Value::real(2.5));
  put("INSUNITS", Value::integer(4));
  put("MEASUREMENT", Value::integer(1));
  put("LUNITS", Value::integer(2));
  put("LUPREC", Value::integer(4));
  put("AUNITS", Value::integer(0));
  put("ANGDIR", Value::integer(0));
  put("ANGBASE", Value::real(0.0));
  put("BLIPMODE", Value::integer(0));
  put("HIGHLIGHT", Value::integer(1));
  put("CMDACTIVE", Value::integer(0));
  put("CMDNAMES", Value::str(""));
  put("MENUECHO", Value::integer(0));
  for (std::string_view n : {"USERS1", "USERS2", "USERS3", "USERS4"}) put(n, Value::str(""));
  for (std::string_view n : {"USERR1", "USERR2", "USERR3", "USERR4"}) put(n, Value::real(0.0));
  for (std::string_view n : {"USERI1", "USERI2", "USERI3", "USERI4"}) put(n, Value::integer(0));
  put("MAXSORT", Value::integer(200));
  put("ACADPREFIX", Value::str(acad_prefix()));
  return v;
}

}  // namespace wirra::cad
