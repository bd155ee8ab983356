#ifndef XLSXREADER_H
#define XLSXREADER_H

#include <QString>
#include <atomic>
#include <functional>
#include <vector>

// Reads the cell values of a spreadsheet (.xlsx) workbook: open the document, which makes its first sheet (in
// workbook order) the current one, then ask for the cell at a row and column (both counted from 1) and its value
// as text. Shared and inline strings give their text, numbers the text Qt prints for the double, booleans "true" or
// "false", formulas their cached value. Cells without a value count as absent.
// A damaged package, malformed XML, a part around the sheet that unpacks past MaxPartSize or a sheet of more than
// MaxCells cells makes open() fail; nothing is kept then. The worksheet itself is streamed through WorksheetScanner
// (its unpacked size is not limited, its cells are), the small parts around it are read with QXmlStreamReader.
class XlsxReader
{
public:
    static constexpr qint64 MaxPartSize = 64 * 1024 * 1024;
    static constexpr qint64 MaxCells = 16 * 1024 * 1024;

    XlsxReader() = default;

    bool open(const QString &path);

    struct Cell
    {
        int row;
        int column;
        QString value;
    };
    // Reads the first sheet like open() but keeps no cells: take gets every cell of the sheet in the order the sheet
    // holds them, one call at a time, and may move the value out. `lanes` threads (1 to 16) make the cells' texts, a
    // share of the sheet each, joined at the end by the calling thread, and take runs on whichever of them has its
    // turn. When take returns false the read stops and fails.
    using CellTaker = std::function<bool(Cell &cell)>;
    bool read(const QString &path, int lanes, const CellTaker &take);
    // During a read: the number of rows the sheet is expected to have, from its size and the part read so far (the
    // package may give a wrong size); 0 while unknown. Any thread may ask.
    qint64 expectedRows() const { return m_expectedRows.load(std::memory_order_relaxed); }
    QString errorString() const { return m_error; }
    QString sheetName() const { return m_sheetName; }

    bool hasCell(int row, int column) const;
    QString cellValue(int row, int column) const; // empty when the cell is absent
    // Moves the cell's value out of the reader into value (the cell then reads as empty); false when the cell is
    // absent.
    bool takeCellValue(int row, int column, QString *value);

private:
    // What open() and read() share; cells, when given, gets room for the cells the sheet's size suggests.
    bool readSheet(const QString &path, int lanes, const CellTaker &take, std::vector<Cell> *cells);
    const Cell *findCell(int row, int column) const;
    bool fail(const QString &error);

    QString m_error;
    QString m_sheetName;
    std::vector<Cell> m_cells; // by row, then column
    mutable int m_cellHint = 0;
    std::atomic<qint64> m_expectedRows { 0 };
};

#endif // XLSXREADER_H
