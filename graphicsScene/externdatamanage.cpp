#include "externdatamanage.h"

#include "barcodeitem.h"
#include "graphicstextitem.h"
#include "itemtypes.h"
#include "listorder.h"
#include "xlsxreader.h"

#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>

int m_serialDataBufferSize = 1;

namespace {

const QString CellError = QStringLiteral("Error:01");

} // namespace

ExternDataManage::ExternDataManage(QObject *parent)
    : QObject(parent)
{
    connect(this, &ExternDataManage::dequeueData, this, &ExternDataManage::checkSerialBuffer);
}

ReadExternalFileErrorCode ExternDataManage::readExternalFile(const QString &path)
{
    // Something that is there but no plain file (a folder, a device) cannot be read, which is not the same as missing.
    const QFileInfo info(path);
    if (!info.exists())
        return FileNotFound;
    if (!info.isFile())
        return ReadFailed;

    // Read into a table of its own, so that a failed read leaves the data in use untouched.
    QVector<QStringList> table;
    int rows = 0;
    ReadExternalFileErrorCode result = ReadFailed;
    if (path.endsWith(QLatin1String(".txt")))
        result = readTextFile(path, table, &rows);
    else if (path.endsWith(QLatin1String(".xlsx")))
        result = readSpreadsheet(path, table, &rows);
    if (result != ReadSuccess)
        return result;

    m_datalist = std::move(table);
    m_lineCount = rows;
    m_fileName = path;
    return ReadSuccess;
}

ReadExternalFileErrorCode ExternDataManage::readTextFile(const QString &path, QVector<QStringList> &table, int *rows)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxTextFileSize)
        return ReadFailed;

    // Blank lines are held back until a line with content follows: blank lines at the end of the file are not
    // rows (a single-cell row would cut the table down to one column).
    int heldBlankLines = 0;
    bool firstLine = true;
    qint64 bytesRead = 0;
    qint64 cells = 0;
    while (!file.atEnd()) {
        QByteArray bytes = file.readLine(); // the whole line, however long
        if (bytes.isEmpty() && file.error() != QFileDevice::NoError)
            return ReadFailed;
        bytesRead += bytes.size();
        if (bytesRead > MaxTextFileSize) // the file grew while it was read
            return ReadFailed;
        const int nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        if (firstLine && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        firstLine = false;

        const QString text = QString::fromUtf8(bytes).simplified();
        if (text.isEmpty()) {
            ++heldBlankLines;
            continue;
        }
        cells += heldBlankLines + text.count(QLatin1Char(',')) + 1;
        if (cells > MaxTableCells)
            return ReadFailed;
        for (; heldBlankLines > 0; --heldBlankLines) {
            appendRow(table, QStringList(QString()));
            ++*rows;
        }
        appendRow(table, text.split(QLatin1Char(',')));
        ++*rows;
    }
    return ReadSuccess;
}

ReadExternalFileErrorCode ExternDataManage::readSpreadsheet(const QString &path, QVector<QStringList> &table, int *rows)
{
    XlsxReader sheet;
    if (!sheet.open(path) || !sheet.hasCell(1, 1))
        return ReadFailed;

    int columns = 0;
    while (sheet.hasCell(1, columns + 1))
        ++columns;

    int lines = 0;
    while (sheet.hasCell(lines + 1, 1))
        ++lines;
    if (qint64(lines) * columns > MaxTableCells)
        return ReadFailed;

    const QString blank(QLatin1Char(' '));
    table.resize(columns);
    for (QStringList &column : table)
        column.reserve(lines);
    QStringList row;
    row.reserve(columns);
    for (int r = 1; r <= lines; ++r) {
        row.clear();
        for (int c = 1; c <= columns; ++c)
            row.append(sheet.hasCell(r, c) ? sheet.cellValue(r, c) : blank);
        appendRow(table, row);
    }
    *rows = lines;
    return ReadSuccess;
}

void ExternDataManage::appendRow(QVector<QStringList> &table, const QStringList &row)
{
    // The row decides the number of columns: extra columns go with their cells, new ones start empty.
    table.resize(row.size());
    for (int i = 0; i < row.size(); ++i)
        table[i].append(row.at(i));
}

int ExternDataManage::rowCount() const
{
    return m_datalist.isEmpty() ? 0 : m_datalist.first().size();
}

void ExternDataManage::setCurrentLine(int line)
{
    m_currentLine = line;
}

void ExternDataManage::loadCurrentLine(QGraphicsItem *item)
{
    if (!item || m_datalist.isEmpty() || m_datalist.first().isEmpty())
        return;
    const int column = m_externItemIDs.indexOf(item->data(DataKeyItemID).toString());
    if (column < 0 || column >= m_datalist.size())
        return;
    const QString text = cell(column, m_currentLine);

    if (item->type() == TextItemType) {
        auto *textItem = static_cast<GraphicsTextItem *>(item);
        textItem->m_storedText = textItem->toPlainText();
        textItem->setPlainText(text);
        textItem->refreshItemText();
        textItem->updatePrintHeadMask();
    } else if (item->type() == BarcodeItemType) {
        auto *barcode = static_cast<BarcodeItem *>(item);
        barcode->keepPreviousContent();
        barcode->setBarContent(text); // an empty cell leaves the barcode as it is
        barcode->update();
    }
}

void ExternDataManage::bindItem(QGraphicsItem *item)
{
    item->setData(DataKeyIsExtern, true);
    m_externItemIDs.append(item->data(DataKeyItemID).toString());
}

void ExternDataManage::unbindItem(QGraphicsItem *item)
{
    item->setData(DataKeyIsExtern, false);
    if (item->type() == TextItemType || item->type() == BarcodeItemType)
        m_externItemIDs.removeOne(item->data(DataKeyItemID).toString());
}

void ExternDataManage::moveExternItemUp(int index)
{
    ListOrder::moveUp(m_externItemIDs, index);
}

void ExternDataManage::moveExternItemDown(int index)
{
    ListOrder::moveDown(m_externItemIDs, index);
}

void ExternDataManage::clearBuffer()
{
    for (QStringList &column : m_datalist)
        column.clear();
}

void ExternDataManage::clearTable()
{
    m_datalist.clear();
}

QString ExternDataManage::cell(int column, int line) const
{
    if (column < 0 || column >= m_datalist.size() || line < 0 || line >= m_datalist.at(column).size())
        return CellError;
    return m_datalist.at(column).at(line);
}

bool ExternDataManage::nextLine()
{
    if (m_currentLine < m_endLine) {
        ++m_currentLine;
        return true;
    }
    return false;
}

QString ExternDataManage::rowText(int line) const
{
    QString text;
    for (int column = 0; column < m_datalist.size(); ++column)
        text += cell(column, line) + QLatin1Char(' ');
    return text.simplified();
}

void ExternDataManage::removeLine(int line)
{
    for (QStringList &column : m_datalist) {
        if (line >= 0 && line < column.size())
            column.removeAt(line);
    }
}

void ExternDataManage::removeFirstLine()
{
    removeLine(0);
}

void ExternDataManage::dequeueFirstLine()
{
    removeLine(0);
    emit dequeueData();
}

void ExternDataManage::checkSerialBuffer()
{
    const int rows = rowCount();
    if (rows < m_serialDataBufferSize) {
        QByteArray request;
        request.append(char(0x06));
        request.append(char(rows & 0xff));
        emit sendDataToPrintCtrl(request);
    }
}
