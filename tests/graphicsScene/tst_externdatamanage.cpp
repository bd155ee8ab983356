/*
 * Tests ExternDataManage, which reads a .txt or .xlsx file into m_datalist, a list of columns of
 * cell texts, with m_lineCount and m_fileName beside it, and then feeds bound scene items from the
 * current line. The read tests vary the static lane count and text chunk size through
 * readWithLanes and expect the same table every time. They also check peak memory on files built
 * to be costly, and check that a failed read leaves the previous table, count and file name in
 * place. Later tests cover cell lookups, clearing, the order of bound items as columns, loading a
 * line into text and barcode items, and the request sent as the serial buffer runs low.
 */
#include "barcodeitem.h"
#include "externdatamanage.h"
#include "graphicstextitem.h"
#include "itemtypes.h"
#include "peakmemory.h"
#include "testenvironment.h"
#include "xlsxfixture.h"

#include <QDir>
#include <QFile>
#include <QGraphicsRectItem>
#include <QSignalSpy>
#include <QTest>
#include <QtConcurrent>
#include <memory>

namespace {

// Each column as its cells joined by "|".
QStringList columnsOf(const ExternDataManage &data)
{
    // Cells are joined without quoting, so an empty cell shows as nothing between two bars, as in
    // A||x, and a blank read as one space shows as a space.
    QStringList columns;
    for (const QStringList &column : data.m_datalist)
        columns << column.join(QLatin1Char('|'));
    return columns;
}

// Reads the file with that many threads (and a text file that many bytes at a time), then sets the defaults back.
ReadExternalFileErrorCode readWithLanes(ExternDataManage &data, const QString &path, int lanes, int chunk = 0)
{
    // Both are static setters, so without the reset to 0 below their values would also govern
    // reads in every later test.
    ExternDataManage::setReadLanes(lanes);
    ExternDataManage::setReadChunk(chunk);
    const ReadExternalFileErrorCode result = data.readExternalFile(path);
    ExternDataManage::setReadLanes(0);
    ExternDataManage::setReadChunk(0);
    return result;
}

// A plain rectangle item that reports whatever type it is given, so bindItem sees a barcode or
// image type without those items being built; it carries an id and starts with DataKeyIsExtern
// false.
class TypedItem : public QGraphicsRectItem
{
public:
    explicit TypedItem(int type, const QString &id)
        : m_type(type)
    {
        setData(DataKeyItemID, id);
        setData(DataKeyIsExtern, false);
    }
    int type() const override { return m_type; }

private:
    int m_type;
};

} // namespace

class TestExternDataManage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_env.reset(new TestEnvironment); }

    void shouldReadTextFileIntoColumns_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<int>("lines");

        QTest::newRow("three rows") << QByteArray("A,1\nB,2\nC,3\n") << QStringList { "A|B|C", "1|2|3" } << 3;
        QTest::newRow("CR LF line ends") << QByteArray("A,1\r\nB,2\r\nC,3\r\n") << QStringList { "A|B|C", "1|2|3" }
                                         << 3;
        QTest::newRow("no line end at the end") << QByteArray("A,1\nB,2") << QStringList { "A|B", "1|2" } << 2;
        // A lone CR ends each line here. The empty third line is a one-cell row, which drops
        // column 2, and C,3 then starts column 2 anew holding only 3.
        QTest::newRow("CR line ends") << QByteArray("A,1\rB,2\r\rC,3\r") << QStringList { "A|B||C", "3" } << 4;
        QTest::newRow("CR line ends, none at the end") << QByteArray("A,1\rB,2") << QStringList { "A|B", "1|2" } << 2;
        QTest::newRow("CR line ends after a byte order mark")
            << QByteArray("\xEF\xBB\xBF" "A,1\rB,2\r") << QStringList { "A|B", "1|2" } << 2;
        // This file ends its lines with LF, so the CR stays inside the line and becomes a space,
        // giving the cells A, 1 B and 2; the narrower row C,3 then drops the third column.
        QTest::newRow("CR inside a line of a file with LF line ends")
            << QByteArray("A,1\rB,2\nC,3\n") << QStringList { "A|C", "1 B|3" } << 2;
        QTest::newRow("empty cells kept, blank after a comma kept")
            << QByteArray("a,,b\nc, d,e\n") << QStringList { "a|c", "| d", "b|e" } << 2;
        // The cells match the whole line being simplified before it is split at commas: '  x \t y
        // ,z  ' becomes 'x y ,z', giving 'x y ' and 'z'.
        QTest::newRow("white space simplified") << QByteArray("  x \t y ,z  \n") << QStringList { "x y ", "z" } << 1;
        QTest::newRow("empty line inside the file is a row")
            << QByteArray("A,1\n\nx,y\n") << QStringList { "A||x", "y" } << 3;
        // Blank and white-space-only lines at the end, the CR LF one included, are not rows. The
        // count therefore stays 2, and no one-cell row drops column 2.
        QTest::newRow("trailing empty lines keep the columns")
            << QByteArray("A,1\nB,2\n\n \r\n\n") << QStringList { "A|B", "1|2" } << 2;
        // A narrower row drops the columns past its width, and a wider row starts new ones that
        // hold only its own cells. Here z drops the first two y cells, x,y,w starts a new column 2
        // and a column 3, and the next x,y drops column 3 again.
        QTest::newRow("repeated cells while the columns change")
            << QByteArray("x,y\nx,y\nz\nx,y,w\nx,y\nx,y\n") << QStringList { "x|x|z|x|x|x", "y|y|y" } << 6;
        QTest::newRow("blank lines between rows of other widths")
            << QByteArray("a,b,c\n\n\n\n\nd,e\n") << QStringList { "a|||||d", "e" } << 6;
        // The wider last row makes columns 2 and 3, which hold only e and f.
        QTest::newRow("a wider row last") << QByteArray("a\nb\nc\nd,e,f\n") << QStringList { "a|b|c|d", "e", "f" } << 4;
        QTest::newRow("a narrower row last")
            << QByteArray("a,1,x\nb,2,y\nc,3,z\nd\n") << QStringList { "a|b|c|d" } << 4;
        QTest::newRow("long line stays one row")
            << QByteArray(QByteArray(250, 'L') + ",1\nB,2\n") << QStringList { QString(250, 'L') + "|B", "1|2" } << 2;
        // The first row keeps only ab and so has one column; column 2 holds just g from the second
        // row.
        QTest::newRow("text ends at a NUL byte")
            << QByteArray("ab\0cd,e\nf,g\n", 12) << QStringList { "ab|f", "g" } << 2;
        QTest::newRow("UTF-8 with byte order mark")
            << QByteArray("\xEF\xBB\xBF\xC3\x84,\xC3\xBC\n")
            << QStringList { QString::fromUtf8("\xC3\x84"), QString::fromUtf8("\xC3\xBC") } << 1;
        // Both marks at the start are dropped, not only the first.
        QTest::newRow("byte order mark twice")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a,b\n") << QStringList { "a", "b" } << 1;
        // An empty file is a success with no columns and no lines.
        QTest::newRow("empty file") << QByteArray() << QStringList() << 0;
    }

    void shouldReadTextFileIntoColumns()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, columns);
        QFETCH(int, lines);

        const QString path = m_env->writeFile(QStringLiteral("data.txt"), content);
        // Read whole, and cut into pieces (read at once) that end at every other line; in one go, and a few bytes at
        // a time, so that lines, line ends and the byte order mark are cut anywhere.
        for (int lanes : { 1, 2, 3, 5 }) {
            for (int chunk : { 0, 1, 2, 5 }) {
                // A fresh object for each combination, so nothing from an earlier read is left in
                // it.
                ExternDataManage data;
                const ReadExternalFileErrorCode result = readWithLanes(data, path, lanes, chunk);
                const QByteArray how = "lanes " + QByteArray::number(lanes) + ", chunk " + QByteArray::number(chunk);
                QVERIFY2(result == ReadSuccess, how);
                QVERIFY2(columnsOf(data) == columns, how + ": " + columnsOf(data).join(QLatin1String(" / ")).toUtf8());
                QVERIFY2(data.m_lineCount == lines, how);
                // rowCount must agree with m_lineCount after a read.
                QCOMPARE(data.rowCount(), lines);
                QCOMPARE(data.m_fileName, path);
            }
        }
    }

    void shouldReadSpreadsheetOnThreadPool()
    {
        const QString path = m_env->filePath(QStringLiteral("data.xlsx"));
        // The shared strings are A and x. Row 1 reads A, 1.5 and true for the boolean 1; row 2's
        // D2 lies past the three columns; A3 holds a formula and reads as its stored value 3.
        QVERIFY(XlsxFixture::writeWorkbook(path,
            "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>1.5</v></c>"
            "<c r=\"C1\" t=\"b\"><v>1</v></c></row>"
            "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>B</t></is></c>"
            "<c r=\"C2\" t=\"s\"><v>1</v></c><c r=\"D2\"><v>9</v></c></row>"
            "<row r=\"3\"><c r=\"A3\"><f>B1*2</f><v>3</v></c><c r=\"B3\"/>"
            "<c r=\"C3\"><v>0</v></c></row>"
            "<row r=\"4\"><c r=\"B4\"><v>7</v></c></row>"
            "<row r=\"5\"><c r=\"A5\"><v>8</v></c></row>",
            { "A", "x" }));
        ExternDataManage data;
        // Runs readExternalFile on the global thread pool. result() waits until it returns, so
        // data stays alive for the whole read.
        QFuture<ReadExternalFileErrorCode> read = QtConcurrent::run(&data, &ExternDataManage::readExternalFile, path);
        QCOMPARE(read.result(), ReadSuccess);
        // Row 1 gives the columns; a missing cell reads as one blank; reading stops at the first row without A.
        QCOMPARE(columnsOf(data), (QStringList { "A|B|3", "1.5| | ", "true|x|0" }));
        QCOMPARE(data.m_lineCount, 3);
        QCOMPARE(data.m_fileName, path);
    }

    // A sheet whose rows and cells come in order is put into the table while it is read; rows or cells out of order,
    // or a cell given twice (the later one counts), wherever they stand, give the table the sheet describes.
    void shouldReadSheetInAnyOrder_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QStringList>("columns");

        // Cells of type str carry their text inline in v.
        auto cell = [](const char *ref, const char *value) {
            return QByteArray("<c r=\"") + ref + "\" t=\"str\"><v>" + value + "</v></c>";
        };
        auto row = [](int number, const QByteArray &cells) {
            return "<row r=\"" + QByteArray::number(number) + "\">" + cells + "</row>";
        };
        const QByteArray row1 = row(1, cell("A1", "a") + cell("B1", "b") + cell("C1", "c"));
        const QByteArray row2 = row(2, cell("A2", "d") + cell("C2", "f"));
        const QByteArray row3 = row(3, cell("A3", "g") + cell("B3", "h") + cell("C3", "i") + cell("D3", "x"));
        const QByteArray row5 = row(5, cell("A5", "z"));
        // D3 lies past row 1's three columns and B2 is missing, so it reads as a blank. Row 4 is
        // absent, so in order row 5 is outside the table.
        const QStringList table { "a|d|g", "b| |h", "c|f|i" };

        QTest::newRow("in order") << row1 + row2 + row3 + row5 << table;
        QTest::newRow("rows in reverse order") << row5 + row3 + row2 + row1 << table;
        QTest::newRow("cells of a row in reverse order")
            << row1 + row(2, cell("C2", "f") + cell("A2", "d")) + row3 + row5 << table;
        QTest::newRow("a cell given twice")
            << row1 + row2 + row(3, cell("A3", "g") + cell("B3", "old") + cell("B3", "h") + cell("C3", "i")) + row5
            << table;
        // Once row 4 comes, even late, rows 4 and 5 join the table; each has only an A cell, so
        // the other columns get blanks.
        QTest::newRow("a missing row given after the last") << row1 + row2 + row3 + row5 + row(4, cell("A4", "y"))
                                                            << QStringList { "a|d|g|y|z", "b| |h| | ", "c|f|i| | " };
        // Row 1 given again adds D1 to it, so the table has four columns, and D3's x, outside
        // before, now shows.
        QTest::newRow("row 1 given again after the last") << row1 + row2 + row3 + row5 + row(1, cell("D1", "e"))
                                                          << QStringList { "a|d|g", "b| |h", "c|f|i", "e| |x" };
    }

    void shouldReadSheetInAnyOrder()
    {
        QFETCH(QByteArray, rows);
        QFETCH(QStringList, columns);

        const QString path = m_env->filePath(QStringLiteral("order.xlsx"));
        QVERIFY(XlsxFixture::writeWorkbook(path, rows));
        // Every thread that makes texts notices the order.
        for (int lanes : { 1, 3 }) {
            ExternDataManage data;
            const ReadExternalFileErrorCode result = readWithLanes(data, path, lanes);
            QCOMPARE(result, ReadSuccess);
            QCOMPARE(columnsOf(data), columns);
            // The line count equals the number of cells in column A, which is the bar count plus
            // one.
            QCOMPARE(data.m_lineCount, columns.first().count(QLatin1Char('|')) + 1);
        }
    }

    // A shared string may stand in many cells, in any column, first outside the table and later inside it; every
    // cell shows it, the empty one included.
    void shouldGiveEveryCellItsSharedString()
    {
        auto cell = [](const char *ref, int index) {
            return QByteArray("<c r=\"") + ref + "\" t=\"s\"><v>" + QByteArray::number(index) + "</v></c>";
        };
        const QString path = m_env->filePath(QStringLiteral("shared.xlsx"));
        // Row 1 has no D1, so E1 lies outside and the table has three columns. Index 3 is first
        // met at E1, outside, before B2 uses it inside. Index 2 is the empty string, which C2 must
        // show as empty, not as a blank.
        QVERIFY(XlsxFixture::writeWorkbook(path,
            "<row r=\"1\">" + cell("A1", 0) + cell("B1", 1) + cell("C1", 0) + cell("E1", 3) + "</row>" + "<row r=\"2\">"
                + cell("A2", 1) + cell("B2", 3) + cell("C2", 2) + cell("D2", 3) + "</row>" + "<row r=\"3\">"
                + cell("A3", 0) + cell("C3", 1) + "</row>" + "<row r=\"5\">" + cell("A5", 3) + "</row>",
            { "zero", "one", "", "three" }));
        ExternDataManage data;
        QCOMPARE(data.readExternalFile(path), ReadSuccess);
        QCOMPARE(columnsOf(data), (QStringList { "zero|one|zero", "one|three| ", "zero||one" }));
    }

    // However many threads make the texts, the table is the one the sheet describes: a shared string whose text
    // different threads make, blanks, and enough cells for several hand-overs and for the columns to grow many times.
    void shouldBuildTheSameTableWithAnyNumberOfLanes_data()
    {
        QTest::addColumn<int>("lanes");
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
        QTest::newRow("3") << 3;
        QTest::newRow("more lanes than columns") << 9;
    }

    void shouldBuildTheSameTableWithAnyNumberOfLanes()
    {
        QFETCH(int, lanes);

        const int columns = 7;
        const int lines = 10000;
        const QStringList strings { "red", "green", "", "blue" };
        QByteArray rows;
        QVector<QStringList> expected(columns);
        for (int r = 1; r <= lines + 1; ++r) {
            const QByteArray n = QByteArray::number(r);
            rows += "<row r=\"" + n + "\">";
            for (int c = 0; c < columns; ++c) {
                // Row lines + 1 has no cell in column A, which ends the table.
                const bool absent = (c == 0 && r == lines + 1) || (c > 0 && r > 1 && (r * c) % 11 == 0);
                if (r > lines) {
                    if (c == 1)
                        rows += "<c r=\"B" + n + "\"><v>0</v></c>";
                    continue;
                }
                const QByteArray ref = QByteArray(1, char('A' + c)) + n;
                QString text;
                if (absent) {
                    text = QStringLiteral(" ");
                } else if (c % 2 == 0) {
                    // Even columns use the shared string at (row + column) mod 4; index 2 is the
                    // empty string, as in row 2 column A.
                    const int index = (r + c) % strings.size();
                    rows += "<c r=\"" + ref + "\" t=\"s\"><v>" + QByteArray::number(index) + "</v></c>";
                    text = strings.at(index);
                } else {
                    // Odd columns hold the number row times column.
                    rows += "<c r=\"" + ref + "\"><v>" + QByteArray::number(r * c) + "</v></c>";
                    text = QString::number(r * c);
                }
                expected[c] << text;
            }
            rows += "</row>";
        }
        // A row with an A cell after the row that ends the table; it must not be read.
        rows += "<row r=\"" + QByteArray::number(lines + 2) + "\"><c r=\"A" + QByteArray::number(lines + 2)
            + "\"><v>1</v></c></row>";
        const QString path = m_env->filePath(QStringLiteral("lanes.xlsx"));
        QVERIFY(XlsxFixture::writeWorkbook(path, rows, strings));

        ExternDataManage data;
        const ReadExternalFileErrorCode result = readWithLanes(data, path, lanes);
        QCOMPARE(result, ReadSuccess);
        QCOMPARE(data.m_lineCount, lines);
        // The whole table, not only its size, must match for every lane count.
        QCOMPARE(data.m_datalist, expected);
    }

    // A row far wider than the rest makes no room for its columns times the lines below it. A first row of 100,000
    // columns over 200,000 short lines took some 160 GB of address space, 400 MB of it touched, and minutes under the
    // sanitizers; one before a 16 MB line took 160 MB. The table is cut to one column.
    void shouldReadRowsFarWiderThanTheRestInMemoryOfTheFileSize_data()
    {
        QTest::addColumn<QByteArray>("after"); // what follows each wide row
        QTest::addColumn<int>("repeats");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("boundMiB"); // of the peak's growth; the reader holds a line whole
        // The wide row has 100,001 cells. In the first case, 200,000 one-cell rows follow it, for
        // 200,001 lines. In the second, the 16 MiB of NUL bytes make a blank row, so the lines are
        // the wide row, that blank and b: 3.
        QTest::newRow("first row, short lines") << QByteArray("b\n").repeated(200000) << 1 << 200001 << 64;
        // A row ends at its first NUL byte: a line of them is blank, and costs no cell.
        QTest::newRow("before a long line") << QByteArray(16 * 1024 * 1024, '\0') + "\nb\n" << 1 << 3 << 96;
    }

    void shouldReadRowsFarWiderThanTheRestInMemoryOfTheFileSize()
    {
        QFETCH(QByteArray, after);
        QFETCH(int, repeats);
        QFETCH(int, lines);
        QFETCH(int, boundMiB);

        const QString path = m_env->filePath(QStringLiteral("wide.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray wide;
        // 100,000 pairs of a and a comma plus a final a make one row of 100,001 cells.
        for (int c = 0; c < 100000; ++c)
            wide += "a,";
        wide += "a\n";
        for (int i = 0; i < repeats; ++i) {
            file.write(wide);
            file.write(after);
        }
        file.close();

        const PeakMemory peak;
        QVERIFY(peak.isKnown());
        ExternDataManage data;
        QCOMPARE(readWithLanes(data, path, 1), ReadSuccess);
        QCOMPARE(data.m_lineCount, lines);
        QCOMPARE(data.m_datalist.size(), 1);
        const qint64 grown = peak.growthKiB();
        QVERIFY2(grown < boundMiB * 1024, qPrintable(QStringLiteral("peak grew by %1 KiB").arg(grown)));
    }

    // A shared-string table of millions of empty strings packs into some 40 KB; a sheet that uses one of them does
    // not make room for the texts of all of them in every thread (some 100 MB here).
    void shouldReadASheetUsingFewOfManySharedStringsInLittleMemory()
    {
        XlsxFixture::Parts parts
            = XlsxFixture::workbookParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>3000001</v></c></row>"
                                         "<row r=\"2\"><c r=\"A2\"><v>2</v></c></row>");
        // The shared-string part becomes 3,000,002 entries: first at index 0, 3,000,000 empty
        // ones, and shared at index 3000001, the one A1 uses; row 2 adds the number 2.
        for (QPair<QString, QByteArray> &part : parts) {
            if (part.first.endsWith(QLatin1String("sharedStrings.xml")))
                part.second
                    = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>first</t></si>"
                    + QByteArray("<si/>").repeated(3000000) + "<si><t>shared</t></si></sst>";
        }
        const QString path = m_env->filePath(QStringLiteral("strings.xlsx"));
        QVERIFY(XlsxFixture::writePackage(path, parts));

        const PeakMemory peak;
        QVERIFY(peak.isKnown());
        ExternDataManage data;
        // Four lanes, so the memory bound also holds with several threads making texts.
        QCOMPARE(readWithLanes(data, path, 4), ReadSuccess);
        QCOMPARE(columnsOf(data), QStringList { "shared|2" });
        const qint64 grown = peak.growthKiB();
        QVERIFY2(grown < 48 * 1024, qPrintable(QStringLiteral("peak grew by %1 KiB").arg(grown)));
    }

    void shouldKeepWorkingDataWhenReadFails_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<int>("result");

        QTest::newRow("missing file") << "missing.txt" << QByteArray() << int(FileNotFound);
        QTest::newRow("folder at the path") << "folder.txt" << QByteArray("folder") << int(ReadFailed);
        // Only a lower-case .txt ending is read as text: upper.TXT and data.csv hold valid lines
        // and still fail.
        QTest::newRow("upper-case ending") << "upper.TXT" << QByteArray("x,y\n") << int(ReadFailed);
        QTest::newRow("other ending") << "data.csv" << QByteArray("x,y\n") << int(ReadFailed);
        QTest::newRow("damaged spreadsheet")
            << "damaged.xlsx" << QByteArray("PK\x03\x04 not really") << int(ReadFailed);
        QTest::newRow("spreadsheet without A1") << "noA1.xlsx" << QByteArray("noA1") << int(ReadFailed);
        // 16384 columns in row 1 and 1100 rows: a small file whose filled-out table would not fit in memory.
        QTest::newRow("spreadsheet too large to fill out") << "wide.xlsx" << QByteArray("wide") << int(ReadFailed);
        QTest::newRow("text file too large") << "huge.txt" << QByteArray("huge") << int(ReadFailed);
        QTest::newRow("text row with too many cells") << "commas.txt" << QByteArray("commas") << int(ReadFailed);
    }

    void shouldKeepWorkingDataWhenReadFails()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, result);

        // A good read comes first, so the checks at the end can see that the failing read kept its
        // table, count and file name.
        ExternDataManage data;
        const QString good = m_env->writeFile(QStringLiteral("good.txt"), "A,1\nB,2\n");
        QCOMPARE(data.readExternalFile(good), ReadSuccess);

        QString path = m_env->filePath(name);
        if (content == "noA1") {
            QVERIFY(XlsxFixture::writeWorkbook(path, "<row r=\"1\"><c r=\"B1\"><v>1</v></c></row>"));
        } else if (content == "wide") {
            // 16384 cells in row 1 over 1100 rows would fill out to 16384 × 1100 = 18,022,400
            // cells.
            QByteArray rows = "<row r=\"1\">" + QByteArray("<c><v>1</v></c>").repeated(16384) + "</row>";
            for (int r = 2; r <= 1100; ++r)
                rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r)
                    + "\"><v>1</v></c></row>";
            QVERIFY(XlsxFixture::writeWorkbook(path, rows));
        } else if (content == "huge") {
            QFile huge(path); // sparse: one endless line of NUL bytes
            QVERIFY(huge.open(QIODevice::WriteOnly));
            // One byte over MaxTextFileSize; the file is extended, not written.
            QVERIFY(huge.resize(ExternDataManage::MaxTextFileSize + 1));
        } else if (content == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (content == "commas") {
            // MaxTableCells commas after A,1 make a second row of MaxTableCells + 1 cells, one
            // more than that constant.
            m_env->writeFile(name, "A,1\n" + QByteArray(int(ExternDataManage::MaxTableCells), ','));
        } else if (!content.isEmpty()) {
            m_env->writeFile(name, content);
        }

        QCOMPARE(int(data.readExternalFile(path)), result);
        QCOMPARE(columnsOf(data), (QStringList { "A|B", "1|2" }));
        QCOMPARE(data.m_lineCount, 2);
        QCOMPARE(data.m_fileName, good);
    }

    void shouldGiveErrorTextOutsideTable_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");

        QTest::newRow("inside") << 1 << 2 << "3";
        QTest::newRow("negative line") << 0 << -1 << "Error:01";
        QTest::newRow("line at the column's length") << 0 << 3 << "Error:01";
        QTest::newRow("column shorter than the first") << 2 << 1 << "Error:01";
        QTest::newRow("no such column") << 3 << 0 << "Error:01";
    }

    void shouldGiveErrorTextOutsideTable()
    {
        QFETCH(int, column);
        QFETCH(int, line);
        QFETCH(QString, text);

        ExternDataManage data;
        data.m_datalist = { { "A", "B", "C" }, { "1", "2", "3" }, { "z" } };
        QCOMPARE(data.cell(column, line), text);
    }

    void shouldEmptyColumnsOrDropThem()
    {
        ExternDataManage data;
        data.m_datalist = { { "A", "B" }, { "1", "2" } };
        // clearBuffer empties every column but keeps both, so rowCount is 0; clearTable then drops
        // the columns themselves.
        data.clearBuffer();
        QCOMPARE(data.rowCount(), 0);
        QCOMPARE(data.m_datalist.size(), 2);
        data.clearTable();
        QVERIFY(data.m_datalist.isEmpty());
    }

    void shouldOrderBoundItemsAsColumns()
    {
        ExternDataManage data;
        GraphicsTextItem text;
        text.setData(DataKeyItemID, QStringLiteral("Text0"));
        TypedItem barcode(BarcodeItemType, QStringLiteral("Barcode0"));
        TypedItem image(ImageItemType, QStringLiteral("Image"));

        // Bound items are listed in bind order, and an item's place in the list is the column it
        // takes.
        data.bindItem(&text);
        data.bindItem(&barcode);
        QCOMPARE(data.externItemIDs(), (QStringList { "Text0", "Barcode0" }));
        QCOMPARE(text.data(DataKeyIsExtern).toBool(), true);

        data.moveExternItemDown(0);
        QCOMPARE(data.externItemIDs(), (QStringList { "Barcode0", "Text0" }));
        data.moveExternItemDown(1); // the last does not move down
        data.moveExternItemUp(0); // the first does not move up
        QCOMPARE(data.externItemIDs(), (QStringList { "Barcode0", "Text0" }));
        data.moveExternItemUp(1);
        QCOMPARE(data.externItemIDs(), (QStringList { "Text0", "Barcode0" }));

        data.bindItem(&image);
        data.unbindItem(&image); // other kinds keep their place in the list
        QCOMPARE(data.externItemIDs(), (QStringList { "Text0", "Barcode0", "Image" }));
        QCOMPARE(image.data(DataKeyIsExtern).toBool(), false);

        // A text item, unlike the image, leaves the list when unbound, and the barcode moves up to
        // first place.
        data.unbindItem(&text);
        QCOMPARE(text.data(DataKeyIsExtern).toBool(), false);
        QCOMPARE(data.externItemIDs(), (QStringList { "Barcode0", "Image" }));
    }

    void shouldPutCurrentLineIntoBoundText_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");

        QTest::newRow("first line") << 0 << "b0";
        QTest::newRow("last line") << 2 << "b2";
        QTest::newRow("past the column") << 5 << "Error:01";
    }

    void shouldPutCurrentLineIntoBoundText()
    {
        QFETCH(int, line);
        QFETCH(QString, text);

        ExternDataManage data;
        data.m_datalist = { { "a0", "a1", "a2" }, { "b0", "b1", "b2" } };
        GraphicsTextItem first;
        first.setData(DataKeyItemID, QStringLiteral("Text0"));
        GraphicsTextItem item;
        item.setData(DataKeyItemID, QStringLiteral("Text1"));
        item.setPlainText(QStringLiteral("before"));
        item.setPos(0, 400); // band 2 only
        data.bindItem(&first);
        data.bindItem(&item);

        data.setCurrentLine(line);
        data.loadCurrentLine(&item);
        QCOMPARE(item.toPlainText(), text);
        // Loading changes the shown text but not m_storedText.
        QCOMPARE(item.m_storedText, QStringLiteral("before"));
        QCOMPARE(int(item.printHeadMask()), 2);
    }

    void shouldPutCurrentLineIntoBoundTextAndBarcode()
    {
        ExternDataManage data;
        data.m_datalist = { { "T0", "T1", "T2" }, { "111", "", "333" } };
        GraphicsTextItem text;
        text.setData(DataKeyItemID, QStringLiteral("Text0"));
        BarcodeItem barcode;
        barcode.setData(DataKeyItemID, QStringLiteral("Barcode0"));
        data.bindItem(&text);
        data.bindItem(&barcode);
        // previousContent is expected to keep what the barcode showed before the latest load.
        const QString initialContent = barcode.displayText();

        data.setCurrentLine(0);
        data.loadCurrentLine(&text);
        data.loadCurrentLine(&barcode);
        QCOMPARE(text.toPlainText(), QStringLiteral("T0"));
        QCOMPARE(barcode.displayText(), QStringLiteral("111"));
        QCOMPARE(barcode.previousContent(), initialContent);

        data.setCurrentLine(1); // an empty cell leaves the barcode as it is
        data.loadCurrentLine(&barcode);
        QCOMPARE(barcode.displayText(), QStringLiteral("111"));

        data.moveExternItemDown(0); // the barcode now takes column 0
        data.setCurrentLine(2);
        data.loadCurrentLine(&barcode);
        QCOMPARE(barcode.displayText(), QStringLiteral("T2"));
        QCOMPARE(barcode.previousContent(), QStringLiteral("111"));
    }

    void shouldLeaveItemsOutsideTheTableUnchanged()
    {
        ExternDataManage data;
        data.m_datalist = { { "a0" } };
        GraphicsTextItem unbound;
        unbound.setData(DataKeyItemID, QStringLiteral("Text0"));
        unbound.setPlainText(QStringLiteral("own"));
        GraphicsTextItem first;
        first.setData(DataKeyItemID, QStringLiteral("Text1"));
        GraphicsTextItem noColumn;
        noColumn.setData(DataKeyItemID, QStringLiteral("Text2"));
        noColumn.setPlainText(QStringLiteral("own"));
        data.bindItem(&first);
        data.bindItem(&noColumn);

        // Text0 was never bound, and Text2 is bound second while the table has one column, so both
        // keep own.
        data.loadCurrentLine(&unbound);
        data.loadCurrentLine(&noColumn);
        QCOMPARE(unbound.toPlainText(), QStringLiteral("own"));
        QCOMPARE(noColumn.toPlainText(), QStringLiteral("own"));

        const QString firstText = first.toPlainText();
        data.clearBuffer(); // no lines at all: even a bound item keeps its text
        data.loadCurrentLine(&first);
        QCOMPARE(first.toPlainText(), firstText);
    }

    void shouldAskForRowsWhileSerialBufferRunsLow()
    {
        ExternDataManage data;
        data.m_datalist = { { "a", "b", "c" } };
        QSignalSpy spy(&data, &ExternDataManage::sendDataToPrintCtrl);
        // m_serialDataBufferSize is a shared global. With it at 2, a request is expected once
        // fewer than 2 rows remain: 3 rows, then 2 with no signal, then 1 with one.
        m_serialDataBufferSize = 2;
        data.dequeueFirstLine(); // two rows left: enough
        QCOMPARE(spy.count(), 0);
        data.dequeueFirstLine(); // one row left
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray("\x06\x01", 2));
        // Left at 1 for tests that run after this one.
        m_serialDataBufferSize = 1;
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
};

QTEST_MAIN(TestExternDataManage)
#include "tst_externdatamanage.moc"
