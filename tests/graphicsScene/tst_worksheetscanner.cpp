/*
 * Checks a streaming worksheet scanner against a reference reader built on QXmlStreamReader. For
 * each data row, referenceScan derives the expected cells and outcome, and scannerScan feeds the
 * same bytes to WorksheetScanner whole, in fixed-size pieces, cut once at every byte, or copied
 * into buffers with spare room in front, gathering cells through the scanner's callback. Both
 * results become Scan values that are compared cell for cell, and describe renders them for the
 * failure message. Further tests check that forms the scanner does not support are refused with an
 * error message, and that a callback returning false stops the scan. initTestCase creates one
 * TestEnvironment that lives for the whole run.
 */
#include "testenvironment.h"
#include "worksheetscanner.h"
#include "xlsxfixture.h"

#include <QTest>
#include <QXmlStreamReader>
#include <cstring>
#include <memory>

namespace {

// One cell as either side reports it: row and column count from 1, type holds a WorksheetScanner
// cell-type constant, and value is the raw text. Comparing all four fields lets QVector's == check
// the cell order as well.
struct ScannedCell
{
    int row;
    int column;
    int type;
    QString value;
    bool operator==(const ScannedCell &o) const
    {
        return row == o.row && column == o.column && type == o.type && value == o.value;
    }
};

// Outcome of one read: ok is false when reading failed, cells holds whatever was reported before
// that point, and error is the reader's message.
struct Scan
{
    bool ok = false;
    QVector<ScannedCell> cells;
    QString error;
};

// Renders a scan for failure messages: a first line "read" or "failed: " with the error, then one
// line per cell, so a cell at row 2, column 3 with value x shows as (2,3) type N "x".
QString describe(const Scan &scan)
{
    QStringList lines { scan.ok ? QStringLiteral("read") : QStringLiteral("failed: ") + scan.error };
    for (const ScannedCell &c : scan.cells)
        lines << QStringLiteral("(%1,%2) type %3 \"%4\"").arg(c.row).arg(c.column).arg(c.type).arg(c.value);
    return lines.join(QLatin1Char('\n'));
}

// The general XML reader's way of reading a worksheet, cell for cell: what the scanner must agree with.
Scan referenceScan(const QByteArray &xml)
{
    Scan scan;
    QXmlStreamReader reader(xml);
    // Collects the text of an inline string: direct <t> children and the <t> inside each <r> run,
    // joined in document order. Anything else, such as rPh, phoneticPr or rPr, is skipped whole,
    // so phonetic text is left out; two runs holding "ab" and " cd" give "ab cd".
    auto stringItem = [&reader]() {
        QString text;
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("t")) {
                text += reader.readElementText();
            } else if (reader.name() == QLatin1String("r")) {
                while (reader.readNextStartElement()) {
                    if (reader.name() == QLatin1String("t"))
                        text += reader.readElementText();
                    else
                        reader.skipCurrentElement();
                }
            } else {
                reader.skipCurrentElement();
            }
        }
        return text;
    };
    // Parses a row number and accepts it only in 1..max, so "0", "x" and values past max fail;
    // "007" parses as 7.
    auto number = [](const QStringRef &text, int max, int *n) {
        bool ok = false;
        *n = text.toInt(&ok);
        return ok && *n >= 1 && *n <= max;
    };
    // Starts at 0 so that the first row without an r attribute becomes row 1 through the
    // increment; lastColumn restarts at 0 in each row.
    int rowNumber = 0;
    int lastColumn = 0;
    auto read = [&]() {
        // Stops at the end of the document or as soon as the reader turns Invalid on malformed
        // XML. name() is the local name, so prefixed elements such as x:row match too.
        while (reader.readNext() != QXmlStreamReader::Invalid && !reader.atEnd()) {
            if (!reader.isStartElement())
                continue;
            if (reader.name() == QLatin1String("row")) {
                const QStringRef r = reader.attributes().value(QLatin1String("r"));
                // A row without r continues from the previous row, so an unnumbered row after row
                // 5 is row 6. A row number outside 1..MaxRow ends the read as a failure.
                if (r.isEmpty())
                    ++rowNumber;
                else if (!number(r, WorksheetScanner::MaxRow, &rowNumber))
                    return false;
                lastColumn = 0;
                continue;
            }
            if (reader.name() != QLatin1String("c"))
                continue;
            // Default position for a cell without a reference: the current row (at least 1 for a
            // cell before any row) and the column after the previous cell, so an unreferenced cell
            // after C5 becomes (5,4). The type defaults to number.
            ScannedCell cell { qMax(rowNumber, 1), lastColumn + 1, WorksheetScanner::NumberCell, QString() };
            const QXmlStreamAttributes attributes = reader.attributes();
            const QStringRef ref = attributes.value(QLatin1String("r"));
            // A reference is read as upper-case letters in base 26 followed by the row digits: for
            // AA3, A gives 1, then 1*26+1 = 27, so column 27, row 3. The row taken from the
            // reference overrides the row element's own, so C7 inside row 1 is reported at row 7.
            if (!ref.isEmpty()) {
                int letters = 0;
                cell.column = 0;
                while (
                    letters < ref.size() && ref.at(letters) >= QLatin1Char('A') && ref.at(letters) <= QLatin1Char('Z'))
                    cell.column = cell.column * 26 + ref.at(letters++).unicode() - 'A' + 1;
                // No leading letter (as in "12" or lower-case "a1"), a column past MaxColumn, or a
                // rest that is not a row number in range (as in "A" or "A<1") refuses the
                // document.
                if (letters == 0 || cell.column > WorksheetScanner::MaxColumn
                    || !number(ref.mid(letters), WorksheetScanner::MaxRow, &cell.row))
                    return false;
            }
            // Also catches an unreferenced cell counted on past the last column of its row.
            if (cell.column > WorksheetScanner::MaxColumn)
                return false;
            // Set before the children are read, so a cell with no value still moves the column
            // count on for the cells after it.
            lastColumn = cell.column;
            // t="s" gives a shared string, t="b" a boolean, no t or t="n" a number, and any other
            // value, such as str, inlineStr or e, gives text.
            const QStringRef t = attributes.value(QLatin1String("t"));
            if (t == QLatin1String("s"))
                cell.type = WorksheetScanner::SharedStringCell;
            else if (t == QLatin1String("b"))
                cell.type = WorksheetScanner::BooleanCell;
            else if (!t.isEmpty() && t != QLatin1String("n"))
                cell.type = WorksheetScanner::TextCell;
            // Each <v> or <is> replaces the value found so far, so the later one wins; <f> and
            // other children are skipped. readElementText fails on a child element inside <v> or
            // <t>, which turns the reader Invalid and fails the scan.
            bool hasValue = false;
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("v")) {
                    cell.value = reader.readElementText();
                    hasValue = true;
                } else if (reader.name() == QLatin1String("is")) {
                    cell.value = stringItem();
                    hasValue = true;
                } else {
                    reader.skipCurrentElement();
                }
            }
            // A cell with neither <v> nor <is> is not reported, but an empty <v/> or <is/> is,
            // with an empty value.
            if (hasValue)
                scan.cells.append(cell);
        }
        return true;
    };
    // Success needs both a finished loop and no reader error. When a number or reference check
    // refused the document, errorString is taken from the reader, which did not itself fail.
    scan.ok = read() && !reader.hasError();
    scan.error = reader.errorString();
    return scan;
}

// Feeds the scanner the XML cut into pieces of `piece` bytes, or cut once at `split` when piece is 0. With `room`
// at 0 or more each piece is handed over to be read in place, in a buffer of its own with that much room in front.
Scan scannerScan(const QByteArray &xml, int piece, int split = 0, int room = -1)
{
    Scan scan;
    // Copies each cell's UTF-8 bytes into a QString at once and returns true, so the scanner
    // always continues.
    WorksheetScanner scanner([&scan](const WorksheetScanner::Cell &c) {
        scan.cells.append({ c.row, c.column, c.type, QString::fromUtf8(c.value, c.size) });
        return true;
    });
    // With room below 0, each piece is passed as a pointer into xml itself. Otherwise the piece is
    // copied in after room spare bytes and room is passed on. The buffer is freed as soon as
    // addData returns.
    auto add = [&](int from, int size) {
        if (room < 0)
            return scanner.addData(xml.constData() + from, size);
        // Exactly the room and the byte after: a write past them is caught by the sanitizer build.
        std::unique_ptr<char[]> buffer(new char[std::size_t(room + size + 1)]);
        std::memcpy(buffer.get() + room, xml.constData() + from, std::size_t(size));
        return scanner.addData(buffer.get() + room, size, room);
    };
    bool ok = true;
    // Piece 0 means two calls, bytes [0, split) and then the rest. Otherwise the loop sends
    // consecutive pieces, the last one shorter: 10 bytes in pieces of 3 go as 3, 3, 3, 1. Feeding
    // stops at the first refused piece.
    if (piece == 0) {
        ok = add(0, split) && add(split, xml.size() - split);
    } else {
        for (int i = 0; ok && i < xml.size(); i += piece)
            ok = add(i, qMin(piece, xml.size() - i));
    }
    // finish runs only when every piece was accepted; errorString is read either way so a failure
    // carries its message.
    scan.ok = ok && scanner.finish();
    scan.error = scanner.errorString();
    return scan;
}

// Namespace for the documents built by hand below; sheet rows get theirs from the fixture.
const QByteArray MainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Wraps the given sheetData content in the fixture's complete worksheet document.
QByteArray worksheet(const QByteArray &sheetData)
{
    return XlsxFixture::sheetXml(sheetData);
}

} // namespace

class TestWorksheetScanner : public QObject
{
    Q_OBJECT

private slots:
    // Created once, before the first test, and kept until the test object is destroyed.
    void initTestCase() { m_env.reset(new TestEnvironment); }

    // Each row holds a document and whether the reference reader must accept it; the scanner must
    // then match the reference.
    void shouldReadLikeTheXmlReader_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("readable");

        // sheet wraps sheetData content into a full worksheet, while document takes the bytes
        // exactly as given.
        auto sheet = [](const char *name, const QByteArray &sheetData, bool readable = true) {
            QTest::newRow(name) << worksheet(sheetData) << readable;
        };
        auto document = [](const char *name, const QByteArray &xml, bool readable = true) {
            QTest::newRow(name) << xml << readable;
        };

        // The reader's own fixtures.
        sheet("values",
            "<row r=\"1\"><c r=\"A1\"><v>4</v></c></row><row r=\"2\"><c r=\"B2\" t=\"s\"><v>1</v></c>"
            "<c r=\"C2\" t=\"inlineStr\"><is><t>in line</t></is></c><c r=\"D2\" t=\"n\"><v>3.5</v></c>"
            "<c r=\"E2\" t=\"b\"><v>1</v></c><c r=\"F2\"><f>A1*2</f><v>8</v></c>"
            "<c r=\"G2\" t=\"str\"><f>A1&amp;\"x\"</f><v>4x</v></c><c r=\"H2\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
            "<c r=\"I2\"><f>A1</f></c><c r=\"J2\" s=\"3\"/></row>");
        sheet("rich text, phonetic run skipped",
            "<row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is><r><t>ab</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">"
            " cd</t></r><rPh sb=\"0\" eb=\"1\"><t>x</t></rPh><phoneticPr fontId=\"1\"/></is></c></row>");
        // Traced through the reference: the first unnumbered row becomes row 1, with cells at
        // (1,1) and (1,2). Row 5 gives C5 at (5,3), then (5,4). Row 3 gives AA3 at (3,27). The
        // last unnumbered row follows the previous row number and becomes 4.
        sheet("cells without references",
            "<row><c><v>1</v></c><c><v>2</v></c></row><row r=\"5\"><c r=\"C5\"><v>3</v></c><c><v>4</v></c></row>"
            "<row r=\"3\"><c r=\"AA3\"><v>5</v></c></row><row><c r=\"XFD4\"><v>6</v></c></row>");
        sheet("mismatched tags", "<row r=\"1\"><c r=\"A1\"><v>1</v></row>", false);
        sheet("cell reference out of range", "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>", false);

        // What spreadsheet writers produce.
        document("namespace prefixes",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<x:worksheet xmlns:x=\"" + MainNs
                + "\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c><x:c r=\"B1\" "
                  "t=\"inlineStr\"><x:is><x:r><x:t>p</x:t></x:r><x:t>q</x:t></x:is></x:c></x:row></x:sheetData>"
                  "</x:worksheet>");
        document("markup compatibility, prefixed attributes, byte order mark, single quotes",
            "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8' standalone='yes'?>\r\n<worksheet xmlns=\"" + MainNs
                + "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                  "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" mc:Ignorable=\"x14ac xr\" "
                  "xmlns:x14ac=\"urn:x14ac\" xmlns:xr=\"urn:xr\" xr:uid=\"{00000000-0001-0000-0000-000000000000}\">"
                  "<dimension ref=\"A1:B2\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
                  "<sheetFormatPr defaultRowHeight=\"15\" x14ac:dyDescent=\"0.25\"/><cols><col min=\"1\" max=\"2\"/>"
                  "</cols><sheetData><row r=\"1\" spans=\"1:2\" x14ac:dyDescent=\"0.25\"><c r='A1' t='s'><v>3</v></c>"
                  "<c s=\"1\" t=\"n\" r=\"B1\"><v>2.5</v></c></row><row r=\"2\" spans=\"1:2\" ht=\"20\" "
                  "customHeight=\"1\"><c r=\"B2\"><v>-7</v></c></row></sheetData><mergeCells count=\"1\"><mergeCell "
                  "ref=\"A3:B3\"/></mergeCells><pageMargins left=\"0.7\" right=\"0.7\"/><extLst><ext uri=\"{x}\" "
                  "xmlns:x14=\"urn:x14\"><x14:dataValidations count=\"0\"/></ext></extLst></worksheet>");
        document("no declaration, comments and instructions around the root",
            "<!-- written by hand --><?app  data?>\n<worksheet xmlns=\"" + MainNs
                + "\"><sheetData><row><c><v>1</v></c></row></sheetData></worksheet>\n<!-- end --><?done?>\n");
        sheet(
            "white space inside tags", "<row  r = \"1\" ><c\n r=\"A1\"\tt = 's' ><v >0</v ></c ><c r=\"B1\" /></row >");
        sheet("self-closing rows, cells and values",
            "<row r=\"1\"/><row r=\"2\"><c r=\"A2\"/><c r=\"B2\"><v/></c><c r=\"C2\" t=\"inlineStr\"><is/></c>"
            "<c r=\"D2\" t=\"str\"><v></v></c></row>");
        sheet("formulas before and after the cached value",
            "<row r=\"1\"><c r=\"A1\"><f t=\"shared\" ref=\"A1:A3\" si=\"0\">B1*2</f><v>2</v></c>"
            "<c r=\"B1\"><v>1</v><f>C1</f></c><c r=\"C1\"><f t=\"shared\" si=\"0\"/><v>3</v></c></row>");
        sheet("a later value replaces an earlier one",
            "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><v>first</v><is><t>second</t></is></c>"
            "<c r=\"B1\" t=\"str\"><is><t>first</t></is><v>second</v></c></row>");
        sheet("entity and character references",
            "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a&amp;b&lt;c&gt;d&quot;e&apos;f</v></c>"
            "<c r=\"B&#49;\" t=\"s&#116;r\"><v>&#65;&#x42;&#x00e9;&#x4E2D;&#x1F600;&#9;&#10;&#13;</v></c></row>");
        sheet("CDATA, comments and instructions inside values",
            "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a<![CDATA[<b>&amp;]]]>c</v></c><c r=\"B1\"><v>1<!-- two -->2"
            "<?pi x?>3</v></c><c r=\"C1\" t=\"inlineStr\"><is><t><![CDATA[]]><!---->x</t></is></c></row>");
        sheet("line ends in values and attributes",
            "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a\r\nb\rc\nd</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>\r\n</t></is>"
            "</c></row>");
        sheet("white space kept in values",
            "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>  two  words  </v></c><c r=\"B1\" t=\"inlineStr\"><is>\n  <t "
            "xml:space=\"preserve\">  x </t>\n  <r><t> y</t></r>\n</is></c></row>");
        sheet("text in UTF-8",
            "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Größe 中文 ½ \xF0\x9F\x98\x80</t></is></c></row>");
        sheet("text between elements that hold no value", "<row r=\"1\">x<c r=\"A1\">y<f>z</f>w<v>1</v>v</c>u</row>");
        sheet("rows and cells out of order, repeated",
            "<row r=\"3\"><c r=\"B3\"><v>1</v></c><c r=\"A3\"><v>2</v></c></row><row r=\"1\"><c r=\"A1\"><v>3</v></c>"
            "<c r=\"A1\"><v>4</v></c></row>");
        sheet("a cell reference naming another row", "<row r=\"1\"><c r=\"C7\"><v>1</v></c><c><v>2</v></c></row>");
        sheet("references with leading zeros", "<row r=\"007\"><c r=\"B007\"><v>1</v></c></row>");
        // Twenty attributes x0 to x19 with matching values; the next row adds x7 again, which
        // makes a duplicate attribute.
        QByteArray many;
        for (int i = 0; i < 20; ++i)
            many += " x" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
        sheet("many attributes", "<row r=\"1\"" + many + "><c r=\"A1\"" + many + "><v>1</v></c></row>");
        sheet("an attribute given twice among many", "<row r=\"1\"" + many + " x7=\"\"/>", false);
        // 300000 bytes of text followed by an entity, so the value spans many pieces at every
        // piece size tried.
        sheet("a long value",
            "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + QByteArray(300000, 'x')
                + "&amp;</t></is></c><c r=\"B1\"><v>2</v></c></row>");

        // Damage both must refuse.
        sheet("unclosed cell", "<row r=\"1\"><c r=\"A1\"><v>1</v></row></sheetData>", false);
        sheet("unknown entity", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a&nbsp;b</v></c></row>", false);
        sheet("reference without semicolon", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a&amp b</v></c></row>", false);
        sheet("character reference to NUL", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>&#0;</v></c></row>", false);
        sheet("character reference to a surrogate", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>&#xD800;</v></c></row>",
            false);
        sheet("character reference out of range", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>&#x110000;</v></c></row>",
            false);
        sheet("'<' in an attribute", "<row r=\"1\"><c r=\"A<1\"><v>1</v></c></row>", false);
        sheet("attribute given twice", "<row r=\"1\"><c r=\"A1\" r=\"B1\"><v>1</v></c></row>", false);
        sheet("attributes run together", "<row r=\"1\"><c r=\"A1\"t=\"s\"><v>0</v></c></row>", false);
        sheet("attribute without quotes", "<row r=\"1\"><c r=A1><v>1</v></c></row>", false);
        sheet("undeclared prefix", "<row r=\"1\"><y:c r=\"A1\"><v>1</v></y:c></row>", false);
        sheet("element inside a value", "<row r=\"1\"><c r=\"A1\"><v>1<b/></v></c></row>", false);
        sheet("element inside inline text", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a<b/></t></is></c></row>",
            false);
        sheet("bytes that are not UTF-8", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>\xC3\x28</v></c></row>", false);
        sheet("control character", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a\x01</v></c></row>", false);
        sheet("\"]]>\" in text", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a]]>b</v></c></row>", false);
        sheet("row number zero", "<row r=\"0\"><c><v>1</v></c></row>", false);
        sheet("row number not a number", "<row r=\"x\"><c><v>1</v></c></row>", false);
        sheet("row number out of range", "<row r=\"1048577\"><c><v>1</v></c></row>", false);
        sheet("cell reference without row", "<row r=\"1\"><c r=\"A\"><v>1</v></c></row>", false);
        sheet("cell reference without column", "<row r=\"1\"><c r=\"12\"><v>1</v></c></row>", false);
        sheet("cell reference in lower case", "<row r=\"1\"><c r=\"a1\"><v>1</v></c></row>", false);
        sheet(
            "columns counted past the last one", "<row r=\"1\"><c r=\"XFD1\"><v>1</v></c><c><v>2</v></c></row>", false);
        // Keeps only the first 120 bytes, so the document ends with elements still open.
        document("truncated", worksheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>").left(120), false);
        document("content after the root", worksheet("") + "<worksheet/>", false);
        document("text after the root", worksheet("") + "x", false);
        document("empty", "", false);
        document("declaration not at the start", " <?xml version=\"1.0\"?><worksheet/>", false);
    }

    void shouldReadLikeTheXmlReader()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, readable);

        const Scan reference = referenceScan(xml);
        // The reference must agree with the row's readable flag before the scanner is compared
        // with it.
        QVERIFY2(reference.ok == readable, qPrintable(describe(reference)));
        // A description of how the scan differs from the reference; empty when it does not.
        auto difference = [&](const Scan &scan, const QString &how) {
            if (scan.ok == reference.ok && (!scan.ok || scan.cells == reference.cells)
                && (scan.ok || !scan.error.isEmpty()))
                return QString();
            return QStringLiteral("%1:\n%2\nexpected:\n%3").arg(how, describe(scan), describe(reference));
        };
        // Sizes: whole, 1, 3, 64 and 4096 bytes. qMax keeps an empty document away from piece 0,
        // which would select the single-cut mode.
        for (int piece : { int(xml.size()), 1, 3, 64, 4096 }) {
            const QString diff
                = difference(scannerScan(xml, qMax(piece, 1)), QStringLiteral("in pieces of %1 bytes").arg(piece));
            QVERIFY2(diff.isEmpty(), qPrintable(diff));
            // Read in place: no room (the rest is copied), room for short rests only, room for any.
            for (int room : { 0, 8, 1 << 16 }) {
                const QString inPlace = difference(scannerScan(xml, qMax(piece, 1), 0, room),
                    QStringLiteral("in place, pieces of %1 bytes, room %2").arg(piece).arg(room));
                QVERIFY2(inPlace.isEmpty(), qPrintable(inPlace));
            }
        }
        // Every place the unpacking may cut the part, including inside names, references and characters.
        for (int split = 1; xml.size() <= 4096 && split < xml.size(); ++split) {
            const QString diff = difference(scannerScan(xml, 0, split), QStringLiteral("cut at byte %1").arg(split));
            QVERIFY2(diff.isEmpty(), qPrintable(diff));
            const QString inPlace = difference(
                scannerScan(xml, 0, split, 16), QStringLiteral("in place, cut at byte %1").arg(split));
            QVERIFY2(inPlace.isEmpty(), qPrintable(inPlace));
        }
    }

    // Forms that a general XML reader takes but a worksheet never has: the scanner refuses them cleanly.
    void shouldRefuseWhatItDoesNotUnderstand_data()
    {
        QTest::addColumn<QByteArray>("xml");

        // A minimal valid worksheet that the first rows place after a form the scanner refuses.
        const QByteArray body = "<worksheet xmlns=\"" + MainNs + "\"><sheetData/></worksheet>";
        QTest::newRow("document type declaration") << "<!DOCTYPE worksheet [<!ENTITY e \"x\">]>" + body;
        QTest::newRow("another encoding") << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body;
        // The length is given explicitly because the bytes contain NULs, which would end a plain C
        // string.
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE<\0w\0/\0>\0", 10);
        QTest::newRow("XML 1.1") << "<?xml version=\"1.1\"?>" + body;
        QTest::newRow("name outside ASCII") << worksheet("<row r=\"1\"><c r=\"A1\"><v>1</v><\xC3\xA9/></c></row>");
        QTest::newRow("name character XML does not allow") << worksheet("<row r=\"1\" x@y=\"1\"/>");
        QTest::newRow("row number padded with white space") << worksheet("<row r=\" 1\"><c><v>1</v></c></row>");
        QByteArray attributes;
        // 1100 empty attributes a0 to a1099 on one row.
        for (int i = 0; i < 1100; ++i)
            attributes += " a" + QByteArray::number(i) + "=\"\"";
        QTest::newRow("too many attributes") << worksheet("<row r=\"1\"" + attributes + "/>");
        QTest::newRow("rows outside the sheet data")
            << "<worksheet xmlns=\"" + MainNs + "\"><row r=\"1\"><c><v>1</v></c></row></worksheet>";
        QTest::newRow("cell outside a row") << worksheet("<c r=\"A1\"><v>1</v></c>");
        QTest::newRow("unknown element in a row") << worksheet("<row r=\"1\"><x/></row>");
        // An unnumbered row after row 1048576 counts on to 1048577.
        QTest::newRow("rows past the last one") << worksheet(QByteArray("<row r=\"1048576\"/><row/>"));
        // 900 x's become 300 "<a>" and 1200 x's become 300 "</a>", so the nesting is 300 levels
        // deep.
        QTest::newRow("nested too deeply") << "<worksheet xmlns=\"" + MainNs + "\">"
                + QByteArray(300 * 3, 'x').replace("xxx", "<a>") + QByteArray(300 * 4, 'x').replace("xxxx", "</a>")
                + "<sheetData/></worksheet>";
        // Names of open elements and prefixes are held until their element closes: 256 of 16 MB each took 4 GB.
        const QByteArray longName(64 * 1024 + 1, 'n');
        // A name of 64 KiB plus one byte, both as an element name and, below, as a namespace
        // prefix.
        QTest::newRow("element name too long")
            << "<worksheet xmlns=\"" + MainNs + "\"><" + longName + "/><sheetData/></worksheet>";
        QTest::newRow("prefix too long")
            << "<worksheet xmlns=\"" + MainNs + "\" xmlns:" + longName + "=\"urn:x\"><sheetData/></worksheet>";
    }

    void shouldRefuseWhatItDoesNotUnderstand()
    {
        QFETCH(QByteArray, xml);

        // Each document is tried whole and one byte at a time; every try must fail and give an
        // error message.
        for (int piece : { int(xml.size()), 1 }) {
            const Scan scan = scannerScan(xml, piece);
            QVERIFY2(!scan.ok, qPrintable(describe(scan)));
            QVERIFY(!scan.error.isEmpty());
        }
    }

    // The callback returns true for the first cell (1 < 2) and false for the second (2 < 2), so
    // the third cell is never delivered. addData and finish must both report failure, and an error
    // message must be set.
    void shouldStopWhenACellIsRefused()
    {
        int seen = 0;
        WorksheetScanner scanner([&seen](const WorksheetScanner::Cell &) { return ++seen < 2; });
        const QByteArray xml = worksheet("<row><c><v>1</v></c><c><v>2</v></c><c><v>3</v></c></row>");
        QVERIFY(!scanner.addData(xml.constData(), xml.size()));
        QVERIFY(!scanner.finish());
        QCOMPARE(seen, 2);
        QVERIFY(!scanner.errorString().isEmpty());
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
};

QTEST_MAIN(TestWorksheetScanner)
#include "tst_worksheetscanner.moc"
