/*
 * Tests XlsxReader against spreadsheet packages that each test writes into a file under its test
 * environment, built with the fixture's helpers (writeWorkbook, writePackage, workbookParts and
 * the XML builders). Most tests call open() and then query cells by row and column through
 * cellValue() and hasCell(). Others use read(), which hands every cell to a callback on a given
 * number of lanes. Data-driven tests pair a _data slot that declares columns and rows with a slot
 * that fetches them. The damage and abuse tests check three things: open() fails, errorString()
 * names the cause, and peak memory stays within a bound.
 */
#include "peakmemory.h"
#include "testenvironment.h"
#include "worksheetscanner.h"
#include "xlsxfixture.h"
#include "xlsxreader.h"

#include <QFile>
#include <QTest>
#include <QVariant>
#include <atomic>
#include <memory>
#include <zlib.h>

using namespace XlsxFixture;

// Each slot writes its own package under a path from m_env, so tests that reuse a file name
// overwrite it rather than depend on an earlier test's file.
class TestXlsxReader : public QObject
{
    Q_OBJECT

private slots:
    // The environment lives for the whole run; every later slot dereferences m_env, so this must
    // run first, which QTest guarantees for initTestCase.
    void initTestCase() { m_env.reset(new TestEnvironment); }

    void shouldGiveCellValuesAsText_data()
    {
        // Goes into row 2 of a sheet whose row 1 holds A1 = 4, against the shared strings alpha,
        // beta and an empty one, so index 1 reads as beta.
        QTest::addColumn<QByteArray>("cellXml"); // the cell B2
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("value");

        // <v>1</v> under t="s" is an index into the shared-string table, not a number: it picks
        // the second string.
        QTest::newRow("shared string") << QByteArray("<c r=\"B2\" t=\"s\"><v>1</v></c>") << true << "beta";
        QTest::newRow("inline string") << QByteArray("<c r=\"B2\" t=\"inlineStr\"><is><t>in line</t></is></c>") << true
                                       << "in line";
        // Only the <t> of the runs counts; the xml:space="preserve" run keeps its leading space,
        // so "ab" and " cd" join to "ab cd" and the phonetic run's "x" is dropped.
        QTest::newRow("inline rich text, phonetic run skipped")
            << QByteArray("<c r=\"B2\" t=\"inlineStr\"><is><r><t>ab</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">"
                          " cd</t></r><rPh sb=\"0\" eb=\"1\"><t>x</t></rPh></is></c>")
            << true << "ab cd";
        QTest::newRow("integer") << QByteArray("<c r=\"B2\"><v>42</v></c>") << true << "42";
        QTest::newRow("typed number") << QByteArray("<c r=\"B2\" t=\"n\"><v>3.5</v></c>") << true << "3.5";
        QTest::newRow("long integer keeps its digits")
            << QByteArray("<c r=\"B2\"><v>6901234567890</v></c>") << true << "6901234567890";
        // Numbers are given as the text of their double, so 007 parses to 7 and prints as 7.
        QTest::newRow("leading zeros dropped") << QByteArray("<c r=\"B2\"><v>007</v></c>") << true << "7";
        // 1.5E+2 parses to the double 150, which prints without an exponent.
        QTest::newRow("exponent notation") << QByteArray("<c r=\"B2\"><v>1.5E+2</v></c>") << true << "150";
        QTest::newRow("boolean true") << QByteArray("<c r=\"B2\" t=\"b\"><v>1</v></c>") << true << "true";
        QTest::newRow("boolean false") << QByteArray("<c r=\"B2\" t=\"b\"><v>0</v></c>") << true << "false";
        QTest::newRow("formula, cached number") << QByteArray("<c r=\"B2\"><f>A1*2</f><v>8</v></c>") << true << "8";
        QTest::newRow("formula, cached text")
            << QByteArray("<c r=\"B2\" t=\"str\"><f>A1&amp;\"x\"</f><v>4x</v></c>") << true << "4x";
        QTest::newRow("formula, cached error")
            << QByteArray("<c r=\"B2\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>") << true << "#DIV/0!";
        // A formula with no <v> leaves no value behind, so the cell counts as absent, not as an
        // empty text.
        QTest::newRow("formula without cached value") << QByteArray("<c r=\"B2\"><f>A1</f></c>") << false << "";
        // Only a style index and no value: absent as well, unlike the empty shared string below.
        QTest::newRow("formatted empty cell") << QByteArray("<c r=\"B2\" s=\"3\"/>") << false << "";
        // Index 2 is the empty third string; the cell exists even though its text is empty, which
        // distinguishes present-and-empty from absent.
        QTest::newRow("empty shared string is a cell") << QByteArray("<c r=\"B2\" t=\"s\"><v>2</v></c>") << true << "";
    }

    void shouldGiveCellValuesAsText()
    {
        QFETCH(QByteArray, cellXml);
        QFETCH(bool, present);
        QFETCH(QString, value);

        const QString path = m_env->filePath(QStringLiteral("values.xlsx"));
        // A1 = 4 gives the formula rows a value to refer to; the reader uses the cached <v> and
        // evaluates nothing.
        QVERIFY(writeWorkbook(path, "<row r=\"1\"><c r=\"A1\"><v>4</v></c></row><row r=\"2\">" + cellXml + "</row>",
            { "alpha", "beta", "" }));
        XlsxReader reader;
        QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
        QCOMPARE(reader.hasCell(2, 2), present);
        QCOMPARE(reader.cellValue(2, 2), value);
        // A2 and B3 are never written, so both must report no cell whatever row 2's B2 holds.
        QVERIFY(!reader.hasCell(2, 1));
        QVERIFY(!reader.hasCell(3, 2));
    }

    // Numbers read as Qt prints the double stored, however they are written.
    void shouldPrintNumbersAsTheirDouble_data()
    {
        // Each row's name is the raw text itself; some texts repeat ("-0"), which QTest accepts.
        QTest::addColumn<QByteArray>("raw");

        for (const char *raw :
            { "0", "-0", "7", "-12", "007", "123456789012345", "1234567890123456", "-99999999999999", "0.5", "-0.25",
                "12.75", "12.50", "0.0001", "0.00012", "0.00005", "-0.000051", "0.10", ".5", "5.", "12345678901234.5",
                "1234567890.123456", "0.123456789012345", "1E3", "1.5e-7", "-0", "+3", " 4 ", "1,5", "abc", "" })
            QTest::newRow(raw) << QByteArray(raw);
    }

    void shouldPrintNumbersAsTheirDouble()
    {
        QFETCH(QByteArray, raw);

        const QString path = m_env->filePath(QStringLiteral("numbers.xlsx"));
        QVERIFY(writeWorkbook(path, "<row r=\"1\"><c r=\"A1\"><v>" + raw + "</v></c></row>"));
        XlsxReader reader;
        QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
        bool isNumber = false;
        const double number = QString::fromLatin1(raw).toDouble(&isNumber);
        // For example "12.50" parses to 12.5 and is expected as "12.5", and "1E3" as "1000".
        QCOMPARE(reader.cellValue(1, 1), isNumber ? QVariant(number).toString() : QString::fromLatin1(raw));
    }

    // The sheet is unpacked and read in pieces; cells across the pieces' borders are read whole.
    void shouldReadLargeSheetWhole()
    {
        QByteArray rows;
        QStringList strings;
        // 20000 rows of three cells make the sheet large enough to be unpacked in several pieces;
        // the cell XML has no padding, so piece borders fall inside cells.
        for (int r = 1; r <= 20000; ++r) {
            const QByteArray n = QByteArray::number(r);
            strings << QStringLiteral("text %1 & more").arg(r);
            // Column A refers to the string at index r - 1, which is "text r & more", so row 1
            // uses index 0. Column B is the number r.5. Column C is an inline string whose &amp;
            // must come back as a single &.
            rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>" + QByteArray::number(r - 1)
                + "</v></c><c r=\"B" + n + "\"><v>" + n + ".5</v></c><c r=\"C" + n
                + "\" t=\"inlineStr\"><is><t>in&amp;line " + n + "</t></is></c></row>";
        }
        const QString path = m_env->filePath(QStringLiteral("large.xlsx"));
        QVERIFY(writeWorkbook(path, rows, strings));
        XlsxReader reader;
        QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
        // Every cell is checked, so a value split at a piece border shows up as a mismatch on its
        // row.
        for (int r = 1; r <= 20000; ++r) {
            QCOMPARE(reader.cellValue(r, 1), QStringLiteral("text %1 & more").arg(r));
            QCOMPARE(reader.cellValue(r, 2), QStringLiteral("%1.5").arg(r));
            QCOMPARE(reader.cellValue(r, 3), QStringLiteral("in&line %1").arg(r));
            QVERIFY(!reader.hasCell(r, 4));
        }
        // Nothing follows row 20000, so reading must stop at the sheet's real end.
        QVERIFY(!reader.hasCell(20001, 1));
    }

    // The sheet is streamed: its unpacked size is not limited (a 1,048,576 x 2 sheet unpacks to 91 MB), a single
    // token that never ends is, and so is a cell value made of many pieces (past 2 GiB its size no longer fit the
    // int it is handed on as).
    void shouldStreamASheetOfAnySizeButNotAnEndlessToken_data()
    {
        QTest::addColumn<QByteArray>("filler"); // between the two rows
        QTest::addColumn<QString>("refusal"); // a word of the error; empty when the sheet reads
        QByteArray rows;
        // Rows 3 to 72 hold one inline string of 1,048,576 'v' each; their cells have no r
        // attribute, so each is placed in column 1 of its row.
        for (int r = 3; r < 73; ++r) // 70 cells of 1 MiB each
            rows += "<row r=\"" + QByteArray::number(r) + "\"><c t=\"inlineStr\"><is><t>" + QByteArray(1 << 20, 'v')
                + "</t></is></c></row>";
        QTest::newRow("70 MB of rows") << rows << QString();
        // One comment token of MaxTokenSize plus 1 MiB, so it cannot be held as a single token and
        // open() must fail with an error mentioning "token".
        QTest::newRow("a 17 MB comment") << "<!--" + QByteArray(WorksheetScanner::MaxTokenSize + 1024 * 1024, 'x')
                + "-->" << "token";
        QByteArray runs, sections;
        // The bound is inclusive, so there are (MaxTokenSize >> 20) + 1 pieces: each piece is
        // small, but together they exceed MaxTokenSize by a mebibyte.
        for (int i = 0; i <= WorksheetScanner::MaxTokenSize >> 20; ++i) { // 17 pieces of 1 MiB
            runs += "<r><t>" + QByteArray(1 << 20, 'r') + "</t></r>";
            sections += "<![CDATA[" + QByteArray(1 << 20, '1') + "]]>";
        }
        QTest::newRow("a 17 MB value in runs")
            << "<row r=\"3\"><c t=\"inlineStr\"><is>" + runs + "</is></c></row>" << "value";
        // The same size split into CDATA sections inside <v>, which must also be refused by the
        // "value" limit rather than pass piece by piece.
        QTest::newRow("a 17 MB value in sections") << "<row r=\"3\"><c><v>" + sections + "</v></c></row>" << "value";
    }
    void shouldStreamASheetOfAnySizeButNotAnEndlessToken()
    {
        QFETCH(QByteArray, filler);
        QFETCH(QString, refusal);
        const QString path = m_env->filePath(QStringLiteral("streamed.xlsx"));
        QVERIFY(writeWorkbook(
            path, "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"A2\"><v>2</v></c></row>" + filler));
        XlsxReader reader;
        // open() must succeed exactly when no refusal word is expected.
        QCOMPARE(reader.open(path), refusal.isEmpty());
        if (refusal.isEmpty())
            QCOMPARE(reader.cellValue(72, 1).size(), 1 << 20);
        else
            QVERIFY2(reader.errorString().contains(refusal), qPrintable(reader.errorString()));
    }

    void shouldReadFirstSheetOfWorkbookOrder_data()
    {
        QTest::addColumn<QString>("firstTarget");

        // A target relative to the workbook part's folder, xl/.
        QTest::newRow("relative target") << "worksheets/sheet2.xml";
        // An absolute target starts at the package root and must resolve to the same part.
        QTest::newRow("absolute target") << "/xl/worksheets/sheet2.xml";
    }

    void shouldReadFirstSheetOfWorkbookOrder()
    {
        QFETCH(QString, firstTarget);

        // The first sheet of the workbook is stored as sheet2.xml; sheet1.xml belongs to the second one.
        const QList<QPair<QString, QString>> sheets { { "Front", firstTarget }, { "Back", "worksheets/sheet1.xml" } };
        const QString path = m_env->filePath(QStringLiteral("order.xlsx"));
        // The sheets appear in the workbook in the order Front, Back, so the reader must follow
        // that order and not part names; Front's A1 holds 2 and Back's holds 1.
        QVERIFY(writePackage(path,
            { { "[Content_Types].xml", contentTypesXml() }, { "xl/workbook.xml", workbookXml(sheets) },
                { "xl/_rels/workbook.xml.rels", workbookRelsXml(sheets, false) },
                { "xl/worksheets/sheet1.xml", sheetXml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>") },
                { "xl/worksheets/sheet2.xml", sheetXml("<row r=\"1\"><c r=\"A1\"><v>2</v></c></row>") } }));
        XlsxReader reader;
        QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
        QCOMPARE(reader.sheetName(), QStringLiteral("Front"));
        // Reading 2 proves the part was found through Front's relationship target.
        QCOMPARE(reader.cellValue(1, 1), QStringLiteral("2"));
    }

    void shouldPlaceCellsWithoutReferencesInSequence()
    {
        const QString path = m_env->filePath(QStringLiteral("norefs.xlsx"));
        // The first row has no r, so it is row 1 and its two cells take columns 1 and 2. In row 5,
        // the cell after C5 takes column 4. Row 3 comes after row 5 in the file.
        QVERIFY(writeWorkbook(path,
            "<row><c><v>1</v></c><c><v>2</v></c></row>"
            "<row r=\"5\"><c r=\"C5\"><v>3</v></c><c><v>4</v></c></row>"
            "<row r=\"3\"><c r=\"AA3\"><v>5</v></c></row>"));
        XlsxReader reader;
        QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
        QCOMPARE(reader.cellValue(1, 1), QStringLiteral("1"));
        QCOMPARE(reader.cellValue(1, 2), QStringLiteral("2"));
        QCOMPARE(reader.cellValue(5, 3), QStringLiteral("3"));
        QCOMPARE(reader.cellValue(5, 4), QStringLiteral("4"));
        // AA is column 27: A to Z cover 1 to 26 and AA follows.
        QCOMPARE(reader.cellValue(3, 27), QStringLiteral("5")); // a row out of order is still found
        // Row 5 starts at C, so the columns before it stay empty; sequential placement counts only
        // from the last cell.
        QVERIFY(!reader.hasCell(5, 1));
    }

    // The shared-string table in the forms writers use, and in forms only a general XML reader takes (another
    // encoding, entities of its own): each string is read the same way.
    void shouldReadSharedStrings_data()
    {
        // The table replaces the package's shared-strings part while A1 keeps pointing at index 1;
        // start already holds "a" as index 0.
        QTest::addColumn<QByteArray>("table"); // the whole part; its second string is asked for
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("value");

        const QByteArray start
            = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>a</t></si>";
        QTest::newRow("plain") << start + "<si><t>plain text</t></si></sst>" << true << "plain text";
        // &#x4e2d; and &#20013; are the same code point (0x4e2d = 20013), so both must produce the
        // same UTF-8 sequence, twice.
        QTest::newRow("references") << start + "<si><t>a &amp; b &#x4e2d;&#20013;</t></si></sst>" << true
                                    << QString::fromUtf8("a & b \xe4\xb8\xad\xe4\xb8\xad");
        QTest::newRow("rich text, phonetic run skipped") << start
                + "<si><r><t>ab</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\"> cd</t></r>"
                  "<rPh sb=\"0\" eb=\"1\"><t>x</t></rPh><phoneticPr fontId=\"1\"/></si></sst>"
                                                         << true << "ab cd";
        QTest::newRow("empty item") << start + "<si/></sst>" << true << "";
        // CR LF and a lone CR both become LF, following XML's end-of-line handling.
        QTest::newRow("line ends") << start + "<si><t>one\r\ntwo\rthree</t></si></sst>" << true << "one\ntwo\nthree";
        // Only the names' prefix changes; the namespace URI is what identifies the elements.
        QTest::newRow("prefixed names") << QByteArray(
            "<x:sst xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<x:si><x:t>a</x:t></x:si><x:si><x:t>pre</x:t></x:si></x:sst>")
                                        << true << "pre";
        // QString::utf16() gives native-endian code units; the leading U+FEFF byte-order mark lets
        // the reader tell the byte order.
        const auto utf16 = [](const QString &text) {
            const QString withMark = QChar(0xFEFF) + text;
            return QByteArray(reinterpret_cast<const char *>(withMark.utf16()), withMark.size() * 2);
        };
        // The declaration is changed to UTF-16 as well, so it matches the bytes that follow.
        QTest::newRow("UTF-16") << utf16(QString::fromUtf8(start + "<si><t>\xc3\xa4 wide</t></si></sst>")
                                             .replace(QLatin1String("UTF-8"), QLatin1String("UTF-16")))
                                << true << QString::fromUtf8("\xc3\xa4 wide");
        // The internal DTD declares e; "an &e;" must expand to "an entity".
        QTest::newRow("entity of its own")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY e \"entity\">]>"
                          "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                          "<si><t>a</t></si><si><t>an &e;</t></si></sst>")
            << true << "an entity";
        // Markup inside <t> is not accepted: open() fails and cellValue() then gives the empty
        // string.
        QTest::newRow("element inside a text") << start + "<si><t>a<b/>b</t></si></sst>" << false << "";
    }

    void shouldReadSharedStrings()
    {
        QFETCH(QByteArray, table);
        QFETCH(bool, readable);
        QFETCH(QString, value);

        const QString path = m_env->filePath(QStringLiteral("strings.xlsx"));
        Parts parts = workbookParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>");
        // workbookParts gives name and content pairs; only the shared-strings part's content is
        // swapped before the package is written.
        for (auto &part : parts) {
            if (part.first == QLatin1String("xl/sharedStrings.xml"))
                part.second = table;
        }
        QVERIFY(writePackage(path, parts));
        XlsxReader reader;
        QCOMPARE(reader.open(path), readable);
        // Checked after a failed open() too, where no cell is expected and the value is empty.
        QCOMPARE(reader.cellValue(1, 1), value);
    }

    // A read takes every cell of the sheet once, in the sheet's order and with the texts open() gives, one take at a
    // time, whichever lane made the texts and across the batches the cells are handed over in; a refused cell stops
    // the read.
    void shouldTakeEveryCellOnceInOrder_data()
    {
        QTest::addColumn<int>("lanes");
        // Zero-based: the callback refuses when that many cells have been taken, so 20000 keeps
        // cells 0 to 19999.
        QTest::addColumn<int>("refuseAt"); // the number of the cell refused, -1: none

        QTest::newRow("one lane") << 1 << -1;
        QTest::newRow("three lanes") << 3 << -1;
        QTest::newRow("sixteen lanes") << 16 << -1;
        QTest::newRow("a cell refused in the second batch") << 3 << 20000;
    }

    void shouldTakeEveryCellOnceInOrder()
    {
        QFETCH(int, lanes);
        QFETCH(int, refuseAt);

        // 9000 rows of 4 cells (shared strings, numbers, inline strings, booleans): several hand-overs.
        QByteArray rows;
        // Row r uses string index r % 3, the number r * 0.5, the inline text "t r" and the boolean
        // r % 2, so every cell kind is handed over.
        for (int r = 1; r <= 9000; ++r) {
            const QByteArray n = QByteArray::number(r);
            rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>" + QByteArray::number(r % 3)
                + "</v></c><c r=\"B" + n + "\"><v>" + QByteArray::number(r * 0.5) + "</v></c><c r=\"C" + n
                + "\" t=\"inlineStr\"><is><t>t" + n + "</t></is></c><c r=\"D" + n + "\" t=\"b\"><v>"
                + QByteArray::number(r % 2) + "</v></c></row>";
        }
        const QString path = m_env->filePath(QStringLiteral("lanes.xlsx"));
        QVERIFY(writeWorkbook(path, rows, { "x", "", "\xc3\xa9t\xc3\xa9" }));

        // The expected texts come from open(), so the test asserts that read() matches the
        // random-access path, not fixed strings.
        XlsxReader whole;
        QVERIFY(whole.open(path));
        QStringList expected;
        for (int r = 1; r <= 9000; ++r) {
            for (int c = 1; c <= 4; ++c)
                expected << QStringLiteral("%1,%2:%3").arg(r).arg(c).arg(whole.cellValue(r, c));
        }

        QStringList seen;
        // The counter is above zero only while the callback runs; a second entry that finds it
        // non-zero shows that two lanes called it at once.
        std::atomic<int> taking { 0 };
        bool overlapped = false;
        qint64 expectedRows = 0; // at the last cell, once full batches went by
        XlsxReader reader;
        const bool read = reader.read(path, lanes, [&](XlsxReader::Cell &cell) {
            overlapped = overlapped || taking.fetch_add(1) != 0;
            // Kept from the last call only, so the check below sees the estimate as it stood at
            // the final cell.
            expectedRows = reader.expectedRows();
            const bool take = seen.size() != refuseAt;
            if (take)
                seen << QStringLiteral("%1,%2:%3").arg(cell.row).arg(cell.column).arg(cell.value);
            taking.fetch_sub(1);
            // Returning false refuses the cell, and read() must then stop and return false.
            return take;
        });
        QVERIFY(!overlapped);
        if (refuseAt >= 0) {
            QVERIFY(!read);
            QVERIFY(!reader.errorString().isEmpty());
            // Exactly the cells before the refused one were taken, in sheet order, with nothing
            // after it.
            QCOMPARE(seen, expected.mid(0, refuseAt));
            return;
        }
        QVERIFY2(read, qPrintable(reader.errorString()));
        QCOMPARE(seen, expected);
        // The estimate only has to be within a factor of two of the true 9000 rows.
        QVERIFY2(expectedRows > 9000 / 2 && expectedRows < 9000 * 2, QByteArray::number(expectedRows));
    }

    // The lanes take the sheet's cells while the shared strings are still read: a cell whose string is not read yet
    // waits for it, also when the general XML reader reads the strings again after the scanner gave some of them out.
    void shouldTakeSharedStringsWhileTheyAreRead_data()
    {
        // Empty bytes leave the table as written; the second row inserts an element name that is
        // not plain ASCII.
        QTest::addColumn<QByteArray>("inserted"); // into the strings' part after the first half of them
        QTest::addColumn<int>("lastIndex"); // of a last cell's string, -1: no such cell

        QTest::newRow("last string first") << QByteArray() << -1;
        QTest::newRow("general reader after the scanner") << QByteArray("<\xc3\xa9l\xc3\xa9ment/>") << -1;
        QTest::newRow("index past the strings") << QByteArray() << 20000;
    }

    void shouldTakeSharedStringsWhileTheyAreRead()
    {
        QFETCH(QByteArray, inserted);
        QFETCH(int, lastIndex);

        // 20000 strings, used last first: the first cell needs the last one.
        const int count = 20000;
        QStringList strings;
        for (int i = 0; i < count; ++i)
            strings << QStringLiteral("string %1").arg(i);
        QByteArray table = sharedStringsXml(strings);
        // The opening of string 10000, matching how sharedStringsXml writes an item; the check
        // below makes sure that layout still holds before inserting at it.
        const QByteArray half = "<si><t xml:space=\"preserve\">string " + QByteArray::number(count / 2) + "<";
        QVERIFY(table.contains(half));
        // Strings 0 to 9999 precede the insertion, so half of the table is read before the
        // inserted element is met.
        table.insert(table.indexOf(half), inserted);

        QByteArray rows;
        QStringList expected;
        for (int r = 1; r <= count / 2; ++r) {
            const QByteArray n = QByteArray::number(r);
            const int a = count - 2 * r + 1;
            rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>" + QByteArray::number(a) + "</v></c><c r=\"B" + n
                + "\" t=\"s\"><v>" + QByteArray::number(a - 1) + "</v></c></row>";
            expected << strings.at(a) << strings.at(a - 1);
        }
        // An extra row referring to index 20000, one past the last string; this can only be
        // detected once the whole table has been read.
        if (lastIndex >= 0)
            rows += "<row r=\"" + QByteArray::number(count / 2 + 1) + "\"><c r=\"A1\" t=\"s\"><v>"
                + QByteArray::number(lastIndex) + "</v></c></row>";
        Parts parts = workbookParts(rows);
        for (auto &part : parts) {
            if (part.first == QLatin1String("xl/sharedStrings.xml"))
                part.second = table;
        }
        const QString path = m_env->filePath(QStringLiteral("strings-read-meanwhile.xlsx"));
        QVERIFY(writePackage(path, parts));

        QStringList seen;
        XlsxReader reader;
        // Three lanes take cells while the table is still being read, so row 1's cells must wait
        // for the last strings.
        const bool read = reader.read(path, 3, [&](XlsxReader::Cell &cell) {
            seen << cell.value;
            return true;
        });
        if (lastIndex >= 0) {
            QVERIFY(!read);
            // The failure has to come from the bad index, not from the strings still being read.
            QVERIFY2(reader.errorString().contains(QLatin1String("out of range")), qPrintable(reader.errorString()));
            return;
        }
        QVERIFY2(read, qPrintable(reader.errorString()));
        QCOMPARE(seen, expected);
    }

    void shouldRefuseDamagedPackages_data()
    {
        QTest::addColumn<QString>("damage");

        QTest::newRow("not a zip") << "text";
        QTest::newRow("truncated zip") << "truncated";
        QTest::newRow("no workbook") << "noWorkbook";
        QTest::newRow("sheet part missing") << "noSheet";
        QTest::newRow("malformed sheet xml") << "badXml";
        QTest::newRow("shared string index out of range") << "badIndex";
        QTest::newRow("cell reference out of range") << "badReference";
        QTest::newRow("sheet unpacks past the limit") << "oversized";
        QTest::newRow("sheet unpacks past the size in its header") << "understated";
        QTest::newRow("sheet checksum mismatch") << "badChecksum";
        QTest::newRow("workbook checksum mismatch") << "badWorkbookChecksum";
        QTest::newRow("sheet's compressed bytes cut short") << "cutStream";
        QTest::newRow("sheet's compressed bytes damaged") << "badStream";
    }

    void shouldRefuseDamagedPackages()
    {
        QFETCH(QString, damage);

        const QString path = m_env->filePath(QStringLiteral("damaged-%1.xlsx").arg(damage));
        const QString sheetPart = QStringLiteral("xl/worksheets/sheet1.xml");
        const QByteArray goodRows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
        // A one-string workbook whose A1 refers to index 0; each damage below alters a copy of
        // these parts.
        Parts parts = workbookParts(goodRows, { "a" });
        auto setSheet = [&](const QByteArray &sheetData) {
            for (auto &p : parts) {
                if (p.first == sheetPart)
                    p.second = sheetXml(sheetData);
            }
        };
        auto removePart = [&parts](const QString &name) {
            parts.erase(std::remove_if(parts.begin(), parts.end(), [&](const auto &p) { return p.first == name; }),
                parts.end());
        };
        // MaxPartSize spaces appended to a valid sheet push its unpacked size over the limit.
        const QByteArray padding(XlsxReader::MaxPartSize, ' ');

        if (damage == "text") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("A,1\nB,2\n");
        } else if (damage == "understated") {
            setSheet(goodRows + padding);
            // The header claims 4096 unpacked bytes while the sheet unpacks to more than
            // MaxPartSize, so the reader must compare the actual output with the header.
            QVERIFY(writePackage(path, parts, sheetPart, 4096, 0));
        } else if (damage == "badChecksum") {
            // The size is the sheet's real size, so only the checksum 12345 is wrong and the
            // mismatch must be found after decompression.
            QVERIFY(writePackage(path, parts, sheetPart, sheetXml(goodRows).size(), 12345));
        } else if (damage == "badWorkbookChecksum") {
            // Read by the general XML reader, which checks the checksum once the part is read to its end.
            const QString part = QStringLiteral("xl/workbook.xml");
            const auto workbook
                = std::find_if(parts.cbegin(), parts.cend(), [&](const auto &p) { return p.first == part; });
            QVERIFY(workbook != parts.cend());
            QVERIFY(writePackage(path, parts, part, quint64(workbook->second.size()), 12345));
        } else if (damage == "cutStream" || damage == "badStream") {
            // True size and checksum in the header, the deflated bytes cut in half or overwritten in the middle.
            const QByteArray sheet = sheetXml(goodRows);
            // qCompress puts a 4-byte length before a zlib stream, and that stream has a 2-byte
            // header and a 4-byte Adler-32 trailer; mid(6, size - 10) leaves the raw deflate data
            // a zip entry holds.
            QByteArray deflated = qCompress(sheet);
            deflated = deflated.mid(6, deflated.size() - 10);
            if (damage == "cutStream")
                deflated.truncate(deflated.size() / 2);
            else
                deflated.replace(deflated.size() / 2, 4, "\xff\xff\xff\xff");
            QVERIFY(writePackage(path, parts, sheetPart, quint64(sheet.size()),
                quint32(crc32(0, reinterpret_cast<const Bytef *>(sheet.constData()), uInt(sheet.size()))), deflated));
        } else {
            if (damage == "noWorkbook")
                removePart("xl/workbook.xml");
            else if (damage == "noSheet")
                removePart(sheetPart);
            else if (damage == "badXml")
                setSheet("<row r=\"1\"><c r=\"A1\"><v>1</v></row>");
            else if (damage == "badIndex")
                setSheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>");
            else if (damage == "badReference")
                setSheet("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>");
            else if (damage == "oversized")
                setSheet(goodRows + padding);
            QVERIFY(writePackage(path, parts));
        }
        // The file is written whole and then cut to half its size, which takes off the end of the
        // zip.
        if (damage == "truncated") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(file.size() / 2));
        }

        XlsxReader reader;
        QVERIFY(!reader.open(path));
        QVERIFY(!reader.errorString().isEmpty());
        // After a failed open() no cell may remain, including A1 of the valid part of the file.
        QVERIFY(!reader.hasCell(1, 1));
    }

    // A part may be stored without compression.
    void shouldReadAStoredSheet()
    {
        const QString path = m_env->filePath(QStringLiteral("stored.xlsx"));
        const QString sheetPart = QStringLiteral("xl/worksheets/sheet1.xml");
        Parts parts = workbookParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>2.5</v></c></row>", { "a" });
        // StoredPart writes the sheet uncompressed, so the reader must copy its bytes rather than
        // inflate them.
        QVERIFY(writePackage(path, parts, sheetPart, 0, 0, QByteArray(), StoredPart));
        XlsxReader reader;
        QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
        QCOMPARE(reader.cellValue(1, 1), QStringLiteral("a"));
        // 2.5 must print unchanged when read from a stored part.
        QCOMPARE(reader.cellValue(1, 2), QStringLiteral("2.5"));
    }

    // The parts around the sheet go to the general XML reader (the shared strings when the scanner does not take
    // them), which keeps every open element: a million nested elements, a few KB packed, held over 100 MB.
    void shouldRefuseDeeplyNestedPartsInLittleMemory_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QByteArray>("before"); // the nest goes in front of it

        // Each row names a part and the text the nest is put in front of; the nest is well-formed,
        // only deep.
        QTest::newRow("workbook") << "xl/workbook.xml" << QByteArray("<sheets>");
        QTest::newRow("relationships") << "xl/_rels/workbook.xml.rels" << QByteArray("<Relationship ");
        QTest::newRow("shared strings") << "xl/sharedStrings.xml" << QByteArray("<si>");
        QTest::newRow("inside a shared string") << "xl/sharedStrings.xml" << QByteArray("<t ");
    }
    void shouldRefuseDeeplyNestedPartsInLittleMemory()
    {
        QFETCH(QString, part);
        QFETCH(QByteArray, before);

        Parts parts = workbookParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", { "a" });
        // A million <a> followed by a million </a> compress to a few KB but open a million
        // elements at once.
        const int levels = 1000000;
        for (QPair<QString, QByteArray> &p : parts) {
            if (p.first == part) {
                const int at = p.second.indexOf(before);
                QVERIFY(at >= 0);
                p.second.insert(at, QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels));
            }
        }
        // Open must fail with "nested too deeply" while peak memory grows by under 32 MiB.
        verifyRefusedInLittleMemory(std::move(parts), QStringLiteral("nested.xlsx"), "nested too deeply", 32);
    }

    // Entities a part declares itself stand for up to 256 characters each, and the rest of such a part is read up to
    // 16 KB: a few KB of references would otherwise make gigabytes of text (100,000 references to an entity of 4,000
    // characters took 42 s and 2 GB; more ended the program).
    void shouldRefuseEntitiesThatMakeMuchOfLittle_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QByteArray>("entities"); // the value of an entity e, or declarations of e and others
        QTest::addColumn<QByteArray>("content"); // the part's content after the declaration, "@" for the references

        const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
        const QByteArray strings = "<sst " + ns + "><si><t>a</t></si><si><t>@</t></si></sst>";
        // 100,000 references to an entity of 250 'a' would expand to 25,000,000 characters inside
        // one string.
        QTest::newRow("text of a shared string") << "xl/sharedStrings.xml" << QByteArray(250, 'a') << strings;
        // Here the entity is markup, 50 empty <si/> each, so 100,000 references would add
        // 5,000,000 items to the table.
        QTest::newRow("shared strings") << "xl/sharedStrings.xml" << QByteArray("<si/>").repeated(50)
                                        << "<sst " + ns + "><si><t>a</t></si>@</sst>";
        QTest::newRow("sheet name") << "xl/workbook.xml" << QByteArray(250, 'a')
                                    << "<workbook " + ns
                + " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                  "<sheet name=\"@\" sheetId=\"1\" r:id=\"rIdSheet1\"/></sheets></workbook>";
        // 257 characters is one over the 256 an entity may stand for, refused even when referenced
        // once.
        QTest::newRow("an entity past 256 characters")
            << "xl/sharedStrings.xml" << QByteArray(257, 'a') << "<sst " + ns + "><si><t>&e;</t></si></sst>";
        // e is 80 references to d, 80 × 250 = 20,000 characters; the content already holds its two
        // &e;, so the replacement in the test slot finds no "@".
        QTest::newRow("nested entities") << "xl/sharedStrings.xml"
                                         << "<!ENTITY d \"" + QByteArray(250, 'a') + "\"><!ENTITY e \""
                + QByteArray("&d;").repeated(80) + "\">"
                                         << QByteArray(strings).replace("@", "&e;&e;");
    }

    void shouldRefuseEntitiesThatMakeMuchOfLittle()
    {
        QFETCH(QString, part);
        QFETCH(QByteArray, entities);
        QFETCH(QByteArray, content);

        // A bare value is wrapped as the declaration of e; full declarations are used as given.
        if (!entities.startsWith("<!"))
            entities = "<!ENTITY e \"" + entities + "\">";
        Parts parts = workbookParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", { "a" });
        for (QPair<QString, QByteArray> &p : parts) {
            if (p.first == part)
                p.second = "<?xml version=\"1.0\"?><!DOCTYPE x [" + entities + "]>"
                    + QByteArray(content).replace("@", QByteArray("&e;").repeated(100000));
        }
        // The empty error text matches any message, so only the refusal and the memory bound are
        // checked.
        verifyRefusedInLittleMemory(std::move(parts), QStringLiteral("entities.xlsx"), "", 32);
    }

private:
    // Writes the package, which open() must refuse with the error while the peak memory grows by less than boundMiB.
    void verifyRefusedInLittleMemory(Parts parts, const QString &name, const char *error, int boundMiB)
    {
        const QString path = m_env->filePath(name);
        QVERIFY(writePackage(path, parts));
        // The test's own copy of the parts is dropped before measuring, so it does not count
        // towards the growth.
        parts.clear();

        // The peak is measured from here, so only the reader's work between this line and
        // growthKiB() counts.
        const PeakMemory peak;
        QVERIFY(peak.isKnown());
        XlsxReader reader;
        QVERIFY(!reader.open(path));
        QVERIFY2(reader.errorString().contains(QLatin1String(error)), qPrintable(reader.errorString()));
        const qint64 grown = peak.growthKiB();
        // growthKiB() is in KiB while the bound is in MiB, so the bound is multiplied by 1024; 32
        // MiB is 32768 KiB.
        QVERIFY2(grown < boundMiB * 1024, qPrintable(QStringLiteral("peak grew by %1 KiB").arg(grown)));
    }

    // Created in initTestCase and owned for the whole run; filePath() gives a path inside it for
    // each package.
    std::unique_ptr<TestEnvironment> m_env;
};

QTEST_MAIN(TestXlsxReader)
#include "tst_xlsxreader.moc"
