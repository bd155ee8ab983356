#ifndef EXTERNDATAMANAGE_H
#define EXTERNDATAMANAGE_H

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QVector>

class QGraphicsItem;

// Result of reading an external data file. The reader returns FileNotFound, ReadSuccess or ReadFailed;
// ColumnMismatch is for the callers' message when the file's columns do not match the bound items.
enum ReadExternalFileErrorCode {
    FileNotFound = 0,
    ReadSuccess = 1,
    ColumnMismatch = 2,
    ReadFailed = 3,
};

// Size of the buffer of rows received from the serial port (at least 1); stored in the label file.
extern int m_serialDataBufferSize;

// The external data of one label scene: the table read from a ".txt" or ".xlsx" file (one QStringList per column,
// cell i of a column being line i), the IDs of the text and barcode items bound to its columns (the item at
// position i takes column i) and the line state. The label file and the external-data page read and write the
// public fields directly.
class ExternDataManage : public QObject
{
    Q_OBJECT
public:
    explicit ExternDataManage(QObject *parent = nullptr);

    // Limits of a file the reader takes on: a larger text file, or a table of more cells (a spreadsheet counted
    // as filled out to a rectangle), reads as ReadFailed instead of exhausting the memory.
    static constexpr qint64 MaxTextFileSize = 64 * 1024 * 1024;
    static constexpr qint64 MaxTableCells = 16 * 1024 * 1024;

    // Reads a file into the table: FileNotFound (nothing changes), ReadSuccess, or ReadFailed (unknown ending,
    // unreadable, damaged or too large file, a spreadsheet without cell A1). The table, line count and file name are
    // replaced only by a successful read. Callers run it on the global thread pool (QtConcurrent::run) and touch
    // nothing of this object until its future has finished.
    ReadExternalFileErrorCode readExternalFile(const QString &path);
    // Files are read by this many threads at once: a spreadsheet's cells are made into texts by all of them, a text
    // file is cut into that many pieces. 0 (the default) takes half the processors, at most 4, and pieces of a text
    // file of 512 KiB at least.
    static void setReadLanes(int lanes);
    // A text file is read this many bytes at a time; 0 (the default) takes 64 KiB.
    static void setReadChunk(int bytes);

    int rowCount() const; // cells in the first column; 0 without columns
    void setCurrentLine(int line);

    // Puts the current line's cell of the item's column into a bound text item or barcode.
    void loadCurrentLine(QGraphicsItem *item);

    QStringList externItemIDs() const { return m_externItemIDs; }
    QString externItemID(int index) const { return m_externItemIDs.value(index); }
    void bindItem(QGraphicsItem *item);
    void unbindItem(QGraphicsItem *item);
    void moveExternItemUp(int index);
    void moveExternItemDown(int index);
    void clearExternItemIDs() { m_externItemIDs.clear(); }
    void appendExternItemID(const QString &id) { m_externItemIDs.append(id); }

    void clearBuffer(); // empties every column, keeps the columns
    void clearTable(); // removes the columns

    // The cell's text, or "Error:01" when the column or line lies outside the table.
    QString cell(int column, int line) const;

    bool nextLine();
    QString rowText(int line) const;
    void removeLine(int line);
    void removeFirstLine();
    void dequeueFirstLine(); // emits dequeueData

signals:
    void sendDataToPrintCtrl(QByteArray data);
    void dequeueData();
    void sendDataToSerialport(QByteArray data);
    void tellPrintModuleToUpdateExternData();
    void tellPrintModuleToStopPrintWhenBufferIsClean();

public slots:
    // Asks for more rows (0x06 and the row count) while fewer rows than m_serialDataBufferSize are buffered.
    void checkSerialBuffer();

public:
    int m_jobCompleteType = 0; // 0 stop printing, 1 repeat when the data is used up
    QVector<QStringList> m_datalist; // the table, one list per column
    QStringList m_externItemIDs;
    int m_startLine = 0;
    int m_currentLine = 0;
    int m_endLine = 10;
    int m_lineCount = 200; // lines read by the last successful read
    QString m_fileName; // file of the last successful read
    int m_externMode = 0; // 0 none, 1 a data file, 2 the serial port

private:
    static void appendRow(QVector<QStringList> &table, const QStringList &row);
    static ReadExternalFileErrorCode readTextFile(const QString &path, QVector<QStringList> &table, int *rows);
    static ReadExternalFileErrorCode readSpreadsheet(const QString &path, QVector<QStringList> &table, int *rows);
};

#endif // EXTERNDATAMANAGE_H
