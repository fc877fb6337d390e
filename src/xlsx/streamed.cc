#include "xlsx/streamed.h"

#include <zlib.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace {

// A sheet holds 1,048,576 rows, the header among them.
constexpr size_t kRowsAtMost = 1048576;
// A zip without 64-bit sizes says sizes and places below 4 GB: the sheet's
// text stays a megabyte below (room for its head, the other parts and what
// compressing may add).
constexpr unsigned long long kSheetTextAtMost = 0xFFFFFFFFull - (1u << 20);

// The compression level of the sheet: the fastest, as for the page.
constexpr int kLevel = 1;

// The style of a cell, by its index in the styles part (below): 0 plain,
// 1 the bold header, 2 + d a number shown with d decimals (d 0 to 7).
constexpr int kBold = 1;
constexpr int kFixedDecimals = 8;
int number_style(int decimals) { return decimals >= 0 && decimals < kFixedDecimals ? 2 + decimals : 0; }

// The letters of a column, 0-based ("A", ..., "Z", "AA", ...).
void column_letters(size_t c, std::string& out) {
  char letters[4];
  int n = 0;
  for (size_t k = c + 1; k > 0; k = (k - 1) / 26) letters[n++] = static_cast<char>('A' + (k - 1) % 26);
  while (n > 0) out += letters[--n];
}

// Text as a cell's XML: markup characters as entities; the control
// characters XML cannot carry, and a carriage return (which a reader would
// turn into a line feed), as "_xHHHH_", which a spreadsheet reads back as
// the character (a "_xHHHH_" of the text itself was made "_x005F_xHHHH_"
// by xlsx_text).
void xml_text(const std::string& s, std::string& out) {
  for (const char ch : s) {
    const auto u = static_cast<unsigned char>(ch);
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (u < 0x20 && ch != '\t' && ch != '\n') {
          char code[8];
          std::snprintf(code, sizeof code, "_x%04X_", u);
          out += code;
        } else {
          out += ch;
        }
    }
  }
}

void text_cell(const std::string& ref, const std::string& s, int style, std::string& out) {
  out += "<c r=\"" + ref + '"';
  if (style != 0) out += " s=\"" + std::to_string(style) + '"';
  out += " t=\"inlineStr\"><is><t";
  // Leading or trailing blanks are kept only when the text says so.
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  if (!s.empty() && (blank(s.front()) || blank(s.back()))) out += " xml:space=\"preserve\"";
  out += '>';
  xml_text(s, out);
  out += "</t></is></c>";
}

// A row's XML, its cells `r="A2"` ... with row number `row` (1-based).
void row_xml(size_t row, const std::vector<std::string>* head, const XlsxRow* cells, size_t columns,
             std::string& out) {
  const std::string number = std::to_string(row);
  out += "<row r=\"" + number + "\">";
  std::string ref;
  for (size_t c = 0; c < columns; ++c) {
    ref.clear();
    column_letters(c, ref);
    ref += number;
    if (head != nullptr) {
      text_cell(ref, (*head)[c], kBold, out);
      continue;
    }
    if (c >= cells->size()) break;
    const XlsxCell& x = (*cells)[c];
    switch (x.kind) {
      case XlsxCell::empty:
        break;
      case XlsxCell::text:
        text_cell(ref, x.s, 0, out);
        break;
      case XlsxCell::number: {
        // The shortest digits that read back as the same double.
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, x.x).ptr;
        const int style = number_style(x.decimals);
        out += "<c r=\"" + ref + '"';
        if (style != 0) out += " s=\"" + std::to_string(style) + '"';
        out += "><v>";
        out.append(digits, end);
        out += "</v></c>";
        break;
      }
      case XlsxCell::boolean:
        out += "<c r=\"" + ref + "\" t=\"b\"><v>" + (x.x != 0 ? "1" : "0") + "</v></c>";
        break;
    }
  }
  out += "</row>";
}

// Raw deflate (no header) into `out`: `flush` Z_NO_FLUSH while text comes,
// Z_SYNC_FLUSH to end a piece that another stream's blocks follow, Z_FINISH
// to end the last.
void deflate_into(z_stream& z, std::string_view text, int flush, std::string& out) {
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  unsigned char buf[1 << 15];
  do {
    z.next_out = buf;
    z.avail_out = sizeof buf;
    if (deflate(&z, flush) == Z_STREAM_ERROR) throw std::runtime_error("deflate");
    out.append(reinterpret_cast<char*>(buf), sizeof buf - z.avail_out);
  } while (z.avail_out == 0 || z.avail_in > 0);
}

struct Deflater {
  z_stream z{};
  Deflater() {
    if (deflateInit2(&z, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::runtime_error("deflateInit2");
  }
  ~Deflater() { deflateEnd(&z); }
};

// One part of the package as the zip holds it.
struct Entry {
  std::string name;
  uLong crc = 0;
  unsigned long long size = 0;  // uncompressed
  std::string data;             // compressed
  const std::string* rest = nullptr;  // more of it, compressed, held elsewhere (the sheet's rows)
  size_t packed() const { return data.size() + (rest != nullptr ? rest->size() : 0); }
};

// A deflater's state made new for the next piece, without making it again
// (its quarter megabyte of tables, allocated and freed for each of the
// package's parts, went back to the system and was touched anew each time).
void restart(Deflater& d) {
  if (deflateReset(&d.z) != Z_OK) throw std::runtime_error("deflateReset");
}

// A small part of the package, compressed whole with `d`.
Entry small_entry(Deflater& d, std::string name, const std::string& text) {
  Entry e{std::move(name), crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())),
          text.size(), {}};
  restart(d);
  deflate_into(d.z, text, Z_FINISH, e.data);
  return e;
}

void le16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void le32(std::string& out, unsigned long v) {
  le16(out, static_cast<unsigned>(v & 0xFFFF));
  le16(out, static_cast<unsigned>((v >> 16) & 0xFFFF));
}

// The zip's records for one entry: its local header (put before its data)
// and its line in the central directory. Every entry is deflated and dated
// 1980-01-01 00:00, the earliest a zip can say, so the same rows give the
// same bytes.
constexpr unsigned kVersion = 20;  // 2.0: deflate
constexpr unsigned kDeflated = 8;
constexpr unsigned kDosTime = 0;
constexpr unsigned kDosDate = (0 << 9) | (1 << 5) | 1;

// What the local header and the directory line both say of an entry, in
// the same order: the version needed, flags, method, time and date, check
// sum, sizes and the lengths of the name and extra field.
void entry_fields(std::string& h, const Entry& e) {
  le16(h, kVersion);
  le16(h, 0);  // flags
  le16(h, kDeflated);
  le16(h, kDosTime);
  le16(h, kDosDate);
  le32(h, e.crc);
  le32(h, static_cast<unsigned long>(e.packed()));
  le32(h, static_cast<unsigned long>(e.size));
  le16(h, static_cast<unsigned>(e.name.size()));
  le16(h, 0);  // extra field
}

std::string local_header(const Entry& e) {
  std::string h;
  le32(h, 0x04034b50);
  entry_fields(h, e);
  return h + e.name;
}

std::string directory_line(const Entry& e, unsigned long offset) {
  std::string h;
  le32(h, 0x02014b50);
  le16(h, kVersion);  // made by
  entry_fields(h, e);
  le16(h, 0);  // comment
  le16(h, 0);  // disk
  le16(h, 0);  // internal attributes
  le32(h, 0);  // external attributes
  le32(h, offset);
  return h + e.name;
}

const char* const kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRelationships = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* const kOfficeRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::string content_types() {
  const std::string office = "application/vnd.openxmlformats-officedocument.";
  return std::string(kXmlDeclaration) +
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/docProps/app.xml\" ContentType=\"" + office + "extended-properties+xml\"/>"
         "<Override PartName=\"/docProps/core.xml\" "
         "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" ContentType=\"" + office + "spreadsheetml.styles+xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + office + "spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + office +
         "spreadsheetml.worksheet+xml\"/></Types>";
}

std::string package_relationships() {
  return std::string(kXmlDeclaration) + "<Relationships xmlns=\"" + kRelationships + "\">" +
         "<Relationship Id=\"rId1\" Type=\"" + kOfficeRelationships + "/officeDocument\" Target=\"xl/workbook.xml\"/>" +
         "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
         "core-properties\" Target=\"docProps/core.xml\"/>" +
         "<Relationship Id=\"rId3\" Type=\"" + kOfficeRelationships +
         "/extended-properties\" Target=\"docProps/app.xml\"/></Relationships>";
}

std::string app_properties(const std::string& sheet) {
  std::string name;
  xml_text(sheet, name);
  return std::string(kXmlDeclaration) +
         "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
         "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
         "<Application>vorbelt</Application><HeadingPairs><vt:vector size=\"2\" baseType=\"variant\">"
         "<vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant><vt:variant><vt:i4>1</vt:i4></vt:variant>"
         "</vt:vector></HeadingPairs><TitlesOfParts><vt:vector size=\"1\" baseType=\"lpstr\"><vt:lpstr>" +
         name + "</vt:lpstr></vt:vector></TitlesOfParts></Properties>";
}

std::string core_properties(const StreamedWorkbook::Properties& p) {
  char created[32];
  std::snprintf(created, sizeof created, "%04d-%02d-%02dT%02d:%02d:%02dZ", p.created.year, p.created.month,
                p.created.day, p.created.hour, p.created.minute, p.created.second);
  std::string title, status;
  xml_text(p.title, title);
  xml_text(p.status, status);
  std::string xml = std::string(kXmlDeclaration) +
                    "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/"
                    "core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                    "xmlns:dcterms=\"http://purl.org/dc/terms/\" xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
                    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:title>" +
                    title + "</dc:title><dcterms:created xsi:type=\"dcterms:W3CDTF\">" + created +
                    "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + created +
                    "</dcterms:modified>";
  if (!p.status.empty()) xml += "<cp:contentStatus>" + status + "</cp:contentStatus>";
  return xml + "</cp:coreProperties>";
}

std::string workbook_part(const std::string& sheet) {
  std::string name;
  xml_text(sheet, name);
  return std::string(kXmlDeclaration) + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kOfficeRelationships +
         "\"><bookViews><workbookView/></bookViews><sheets><sheet name=\"" + name +
         "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
}

std::string workbook_relationships() {
  return std::string(kXmlDeclaration) + "<Relationships xmlns=\"" + kRelationships + "\">" +
         "<Relationship Id=\"rId1\" Type=\"" + kOfficeRelationships +
         "/worksheet\" Target=\"worksheets/sheet1.xml\"/>" + "<Relationship Id=\"rId2\" Type=\"" +
         kOfficeRelationships + "/styles\" Target=\"styles.xml\"/></Relationships>";
}

// The plain and bold fonts and the number formats "0", "0.0", ... "0.0000000"
// (custom formats are numbered from 164).
std::string styles() {
  std::string formats, xfs;
  for (int d = 0; d < kFixedDecimals; ++d) {
    const std::string code = d == 0 ? "0" : "0." + std::string(static_cast<size_t>(d), '0');
    formats += "<numFmt numFmtId=\"" + std::to_string(164 + d) + "\" formatCode=\"" + code + "\"/>";
    xfs += "<xf numFmtId=\"" + std::to_string(164 + d) +
           "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
  }
  return std::string(kXmlDeclaration) + "<styleSheet xmlns=\"" + kMain + "\"><numFmts count=\"" +
         std::to_string(kFixedDecimals) + "\">" + formats +
         "</numFmts><fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
         "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
         "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
         "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
         "<cellXfs count=\"" + std::to_string(2 + kFixedDecimals) +
         "\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
         "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>" + xfs +
         "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
         "</styleSheet>";
}

// A column's width as a spreadsheet stores it: characters of the default
// font's digit (7 pixels wide) with 5 pixels of margin, in 256ths.
double stored_width(double characters) {
  const double pixels = static_cast<double>(static_cast<long>(characters * 7 + 0.5) + 5);
  return static_cast<double>(static_cast<long>(pixels / 7 * 256)) / 256;
}

}  // namespace

struct StreamedWorkbook::Sheet {
  std::string name;
  std::vector<std::string> head;
  XlsxWidths widths;
  size_t rows = 0;  // below the header
  Deflater body;    // the rows from the header on, then the sheet's end
  std::string packed;
  uLong crc = 0;
  unsigned long long size = 0;
  std::string xml;  // scratch for one row

  Sheet(std::string sheet, std::vector<std::string> columns)
      : name(std::move(sheet)), head(std::move(columns)), widths(head), crc(crc32(0, nullptr, 0)) {}

  void take(int flush) {
    crc = crc32(crc, reinterpret_cast<const Bytef*>(xml.data()), static_cast<uInt>(xml.size()));
    size += xml.size();
    deflate_into(body.z, xml, flush, packed);
    xml.clear();
  }

  // What comes before the rows, known once they are all in: the sheet's
  // extent, its frozen header row and the columns' widths.
  std::string head_xml() const {
    std::string last;
    column_letters(head.empty() ? 0 : head.size() - 1, last);
    std::string cols;
    for (size_t c = 0; c < head.size(); ++c) {
      char width[32];
      std::snprintf(width, sizeof width, "%.10g", stored_width(widths.width(c)));
      cols += "<col min=\"" + std::to_string(c + 1) + "\" max=\"" + std::to_string(c + 1) + "\" width=\"" +
              width + "\" customWidth=\"1\"/>";
    }
    return std::string(kXmlDeclaration) + "<worksheet xmlns=\"" + kMain + "\" xmlns:r=\"" +
           kOfficeRelationships + "\"><dimension ref=\"A1:" + last + std::to_string(rows + 1) +
           "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"><pane ySplit=\"1\" "
           "topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/><selection pane=\"bottomLeft\"/>"
           "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>" +
           (cols.empty() ? "" : "<cols>" + cols + "</cols>") + "<sheetData>";
  }
};

StreamedWorkbook::StreamedWorkbook(std::string sheet_name, std::vector<std::string> head)
    : sheet_(std::make_unique<Sheet>(std::move(sheet_name), std::move(head))) {
  Sheet& s = *sheet_;
  row_xml(1, &s.head, nullptr, s.head.size(), s.xml);
  s.take(Z_NO_FLUSH);
}

StreamedWorkbook::~StreamedWorkbook() = default;

bool StreamedWorkbook::add(const XlsxRow& row) {
  Sheet& s = *sheet_;
  if (s.rows + 1 >= kRowsAtMost) return false;
  row_xml(s.rows + 2, nullptr, &row, s.head.size(), s.xml);
  if (s.size + s.xml.size() > kSheetTextAtMost) {
    s.xml.clear();
    return false;
  }
  for (size_t c = 0; c < row.size() && c < s.head.size(); ++c) s.widths.cell(c, row[c]);
  ++s.rows;
  s.take(Z_NO_FLUSH);
  return true;
}

void StreamedWorkbook::finish(const Properties& properties, const std::function<void(std::string_view)>& put) {
  Sheet& s = *sheet_;
  s.xml = "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
          "footer=\"0.3\"/></worksheet>";
  s.take(Z_FINISH);

  // The sheet: its head compressed as a piece of its own that ends on a
  // byte (a sync flush), followed by the rows' stream; the two make one
  // deflate stream, whose check sum is the two sums combined.
  const std::string head = s.head_xml();
  Entry sheet{"xl/worksheets/sheet1.xml", 0, head.size() + s.size, {}};
  Deflater& d = s.body;  // the rows' stream is finished: its deflater does the rest
  restart(d);
  deflate_into(d.z, head, Z_SYNC_FLUSH, sheet.data);
  const uLong head_crc = crc32(0, reinterpret_cast<const Bytef*>(head.data()), static_cast<uInt>(head.size()));
  sheet.crc = crc32_combine(head_crc, s.crc, static_cast<z_off_t>(s.size));
  sheet.rest = &s.packed;

  std::vector<Entry> entries;
  entries.push_back(small_entry(d, "[Content_Types].xml", content_types()));
  entries.push_back(small_entry(d, "_rels/.rels", package_relationships()));
  entries.push_back(small_entry(d, "docProps/app.xml", app_properties(s.name)));
  entries.push_back(small_entry(d, "docProps/core.xml", core_properties(properties)));
  entries.push_back(small_entry(d, "xl/workbook.xml", workbook_part(s.name)));
  entries.push_back(small_entry(d, "xl/_rels/workbook.xml.rels", workbook_relationships()));
  entries.push_back(small_entry(d, "xl/styles.xml", styles()));
  entries.push_back(std::move(sheet));

  std::string directory;
  unsigned long long offset = 0;
  for (const Entry& e : entries) {
    directory += directory_line(e, static_cast<unsigned long>(offset));
    const std::string header = local_header(e);
    put(header);
    put(e.data);
    if (e.rest != nullptr) put(*e.rest);
    offset += header.size() + e.packed();
  }
  std::string end;
  le32(end, 0x06054b50);
  le16(end, 0);  // this disk
  le16(end, 0);  // the directory's disk
  le16(end, static_cast<unsigned>(entries.size()));
  le16(end, static_cast<unsigned>(entries.size()));
  le32(end, static_cast<unsigned long>(directory.size()));
  le32(end, static_cast<unsigned long>(offset));
  le16(end, 0);  // comment
  put(directory);
  put(end);
}
