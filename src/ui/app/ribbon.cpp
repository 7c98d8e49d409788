#include <orvo/ui/app/ribbon.hpp>

#include <orvo/ui/app/automation.hpp>

#include <kit/env.hpp>

#include <array>

namespace orvo::ui::app {
namespace {

using S = RibbonButtonSize;

constexpr RibbonButton kDraw[] = {
    {"Line", "LINE", S::Large, "LINE"},          {"Polyline", "PLINE", S::Large, "PLINE"},
    {"Circle", "CIRCLE", S::Large, "CIRCLE"},    {"Arc", "ARC", S::Large, "ARC"},
    {"Rectangle", "RECTANG", S::Small, "RECTANG"}, {"Ellipse", "ELLIPSE", S::Small, "ELLIPSE"},
    {"Hatch", "HATCH", S::Small, "HATCH"},
};
constexpr RibbonButton kModify[] = {
    {"Move", "MOVE", S::Small, "MOVE"},       {"Copy", "COPY", S::Small, "COPY"},
    {"Stretch", "STRETCH", S::Small, "STRETCH"}, {"Rotate", "ROTATE", S::Small, "ROTATE"},
    {"Mirror", "MIRROR", S::Small, "MIRROR"}, {"Scale", "SCALE", S::Small, "SCALE"},
    {"Trim", "TRIM", S::Small, "TRIM"},       {"Fillet", "FILLET", S::Small, "FILLET"},
    {"Array", "ARRAY", S::Small, "ARRAY"},    {"Erase", "ERASE", S::Small, "ERASE"},
    {"Explode", "EXPLODE", S::Small, "EXPLODE"}, {"Offset", "OFFSET", S::Small, "OFFSET"},
};
constexpr RibbonButton kAnnotation[] = {
    {"Text", "MTEXT", S::Large, "MTEXT"},       {"Dimension", "DIM", S::Large, "DIM"},
    {"Text Style", "STYLE", S::Small, "STYLE"}, {"Dimension Style", "DIMSTYLE", S::Small, "DIMSTYLE"},
    {"Table", "TABLE", S::Small, "TABLE"},
};
constexpr RibbonButton kLayers[] = {
    {"Layer\nProperties", "LAYER", S::Large, "LAYER"}, {"Off", "LAYOFF", S::Small, "LAYOFF"},
    {"Freeze", "LAYFRZ", S::Small, "LAYFRZ"},          {"Lock", "LAYLCK", S::Small, "LAYLCK"},
    {"On", "LAYON", S::Small, "LAYON"},                {"Thaw", "LAYTHW", S::Small, "LAYTHW"},
    {"Unlock", "LAYULK", S::Small, "LAYULK"},
};
constexpr RibbonButton kHomeBlock[] = {
    {"Insert", "INSERT", S::Large, "INSERT"}, {"Create", "BLOCK", S::Small, "BLOCK"},
    {"Edit", "BEDIT", S::Small, "BEDIT"},     {"Define Attributes", "ATTDEF", S::Small, "ATTDEF"},
};
constexpr RibbonButton kProperties[] = {
    {"Match\nProperties", "MATCHPROP", S::Large, "MATCHPROP"},
    {"Properties Panel", "PROPERTIES", S::Small, "PROPERTIES"},
    {"List", "LIST", S::Small, "LIST"},
};
constexpr RibbonButton kGroups[] = {
    {"Group", "GROUP", S::Large, "GROUP"}, {"Ungroup", "UNGROUP", S::Small, "UNGROUP"},
    {"Group Edit", "GROUPEDIT", S::Small, "GROUPEDIT"},
};
constexpr RibbonButton kUtilities[] = {
    {"Measure", "DIST", S::Large, "DIST"}, {"Quick Select", "QSELECT", S::Small, "QSELECT"},
    {"Select All", "SELECTALL", S::Small, "SELECTALL"},
};
constexpr RibbonButton kClipboard[] = {
    {"Paste", "PASTECLIP", S::Large, "PASTECLIP"}, {"Cut", "CUTCLIP", S::Small, "CUTCLIP"},
    {"Copy Clip", "COPYCLIP", S::Small, "COPYCLIP"},
};
constexpr RibbonPanel kHome[] = {
    {"Draw", kDraw},       {"Modify", kModify},         {"Annotation", kAnnotation},
    {"Layers", kLayers},   {"Block", kHomeBlock},       {"Properties", kProperties},
    {"Groups", kGroups},   {"Utilities", kUtilities},   {"Clipboard", kClipboard},
};

constexpr RibbonButton kInsertBlock[] = {
    {"Insert", "INSERT", S::Large, "INSERT"}, {"Edit", "BEDIT", S::Small, "BEDIT"},
    {"Edit Attributes", "EATTEDIT", S::Small, "EATTEDIT"}, {"Sync Attributes", "ATTSYNC", S::Small, "ATTSYNC"},
};
constexpr RibbonButton kBlockDefinition[] = {
    {"Create\nBlock", "BLOCK", S::Large, "BLOCK"}, {"Write\nBlock", "WBLOCK", S::Large, "WBLOCK"},
};
constexpr RibbonButton kReference[] = {
    {"Attach\nXref", "XATTACH", S::Large, "XATTACH"}, {"Attach\nImage", "IMAGEATTACH", S::Large, "IMAGEATTACH"},
    {"Xref Panel", "XREF", S::Small, "XREF"},          {"eTransmit", "ETRANSMIT", S::Small, "ETRANSMIT"},
};
constexpr RibbonButton kImport[] = {
    {"PDF\nImport", "", S::Large, "PDFIMPORT"}, {"Import", "IMPORT", S::Large, "IMPORT"},
    {"Combine Text", "TXT2MTXT", S::Small, "TXT2MTXT"},
};
constexpr RibbonPanel kInsert[] = {
    {"Block", kInsertBlock}, {"Block Definition", kBlockDefinition}, {"Reference", kReference}, {"Import", kImport},
};

constexpr RibbonButton kText[] = {
    {"Multiline\nText", "MTEXT", S::Large, "MTEXT"}, {"Text Style", "STYLE", S::Small, "STYLE"},
    {"Edit Text", "DDEDIT", S::Small, "DDEDIT"},     {"Scale Text", "SCALETEXT", S::Small, "SCALETEXT"},
};
constexpr RibbonButton kDimensions[] = {
    {"Linear", "DIMLINEAR", S::Large, "DIMLINEAR"}, {"Continue", "DIMCONTINUE", S::Small, "DIMCONTINUE"},
    {"Quick Dim", "QDIM", S::Small, "QDIM"},        {"Dim Style", "DIMSTYLE", S::Small, "DIMSTYLE"},
    {"Break", "DIMBREAK", S::Small, "DIMBREAK"},    {"Adjust Space", "DIMSPACE", S::Small, "DIMSPACE"},
    {"Center Mark", "DIMCENTER", S::Small, "DIMCENTER"},
};
constexpr RibbonButton kLeaders[] = {
    {"Multileader", "MLEADER", S::Large, "MLEADER"}, {"Quick Leader", "QLEADER", S::Small, "QLEADER"},
    {"Multileader Style", "MLEADERSTYLE", S::Small, "MLEADERSTYLE"},
};
constexpr RibbonButton kTables[] = {
    {"Table", "TABLE", S::Large, "TABLE"}, {"Table Style", "TABLESTYLE", S::Small, "TABLESTYLE"},
};
constexpr RibbonButton kMarkup[] = {
    {"Wipeout", "WIPEOUT", S::Large, "WIPEOUT"}, {"Revision\nCloud", "REVCLOUD", S::Large, "REVCLOUD"},
};
constexpr RibbonPanel kAnnotate[] = {
    {"Text", kText}, {"Dimensions", kDimensions}, {"Leaders", kLeaders}, {"Tables", kTables}, {"Markup", kMarkup},
};

constexpr RibbonButton kNavigate[] = {
    {"Pan", "PAN", S::Large, "PAN"},           {"Extents", "ZOOM E", S::Large, "ZOOM"},
    {"Redraw", "REDRAW", S::Small, "REDRAW"},  {"Regen", "REGEN", S::Small, "REGEN"},
    {"Regen All", "REGENALL", S::Small, "REGENALL"},
};
constexpr RibbonButton kNamedViews[] = {
    {"View\nManager", "VIEW", S::Large, "VIEW"}, {"Save View", "VIEW", S::Small, "VIEW"},
};
constexpr RibbonButton kPalettes[] = {
    {"Layers", "LAYER", S::Large, "LAYER"},       {"Properties", "PROPERTIES", S::Large, "PROPERTIES"},
    {"Command Line", "COMMANDLINE", S::Small, "CMDLINE"}, {"QuickCalc", "QUICKCALC", S::Small, "QUICKCALC"},
};
constexpr RibbonPanel kView[] = {{"Navigate", kNavigate}, {"Named Views", kNamedViews}, {"Palettes", kPalettes}};

constexpr RibbonButton kCustomization[] = {
    {"Options", "OPTIONS", S::Large, "OPTIONS"},        {"Drafting\nSettings", "DSETTINGS", S::Large, "DSETTINGS"},
    {"User\nInterface", "CUI", S::Large, "CUI"},
};
constexpr RibbonButton kCleanup[] = {
    {"Purge", "PURGE", S::Large, "PURGE"}, {"Overkill", "OVERKILL", S::Small, "OVERKILL"},
    {"Audit", "AUDIT", S::Small, "AUDIT"},
};
constexpr RibbonPanel kManage[] = {{"Customization", kCustomization}, {"Cleanup", kCleanup}};

constexpr RibbonButton kPlot[] = {
    {"Plot", "PLOT", S::Large, "PLOT"}, {"Page Setup", "PAGESETUP", S::Small, "PAGESETUP"},
    {"Preview", "PREVIEW", S::Small, "PREVIEW"},
};
constexpr RibbonButton kExport[] = {
    {"Export\nPDF", "EXPORTPDF", S::Large, "EXPORTPDF"}, {"Export", "EXPORT", S::Small, "EXPORT"},
    {"DXF Out", "DXFOUT", S::Small, "DXFOUT"},
};
constexpr RibbonPanel kOutput[] = {{"Plot", kPlot}, {"Export", kExport}};

constexpr RibbonTab kTabs[] = {
    {0, "home", "Home", kHome},      {6, "insert", "Insert", kInsert}, {8, "annotate", "Annotate", kAnnotate},
    {12, "view", "View", kView},     {14, "manage", "Manage", kManage}, {15, "output", "Output", kOutput},
};

}  // namespace

std::span<const RibbonTab> drafting_ribbon_tabs() { return kTabs; }

const RibbonTab& ribbon_tab_for(std::uint8_t selected_index) {
  for (const RibbonTab& t : kTabs) {
    if (t.index == selected_index) return t;
  }
  return kTabs[0];
}

RibbonState RibbonState::from_environment() {
  RibbonState s;
  if (const auto tab = kit::env::get("ORVO_RIBBON_TAB")) {
    if (const auto n = parse_u64_strict(*tab); n && *n < 22) s.selected_tab = static_cast<std::uint8_t>(*n);
  }
  s.app_menu_open = kit::env::get("ORVO_RIBBON_APPMENU").has_value();
  return s;
}

float ribbon_height(const RibbonState& state) { return state.minimized ? 26.0f : 120.0f; }

}  // namespace orvo::ui::app
