/*
 * Runs the controls of the serial-port page. The constructor sets both modes to hexadecimal and
 * fills the baud list, and the check-box step in that list reaches on_checkBox_stateChanged, which
 * hides the debug area. The mode buttons only set flags that appendReceiveData reads at each call,
 * so a switch changes later data only.
 */
#include "serialportsetwidget.h"
#include "ui_serialportsetwidget.h"

#include "styledbackground.h"

#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

SerialportSetWidget::SerialportSetWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SerialportSetWidget)
{
    ui->setupUi(this);
    m_receiveHex = true;
    m_sendHex = true;
    initBaudRateList();
}

SerialportSetWidget::~SerialportSetWidget()
{
    delete ui;
}

void SerialportSetWidget::initBaudRateList()
{
    {
        // Blocked so that the first item becoming current does not reach
        // on_comboBox_currentIndexChanged.
        const QSignalBlocker blocker(ui->comboBox);
        ui->comboBox->addItems({ QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
            QStringLiteral("57600"), QStringLiteral("115200"), QStringLiteral("230400"), QStringLiteral("384000") });
    }
    // Through the partial state, so that the unchecked state is reported once and hides the debug area.
    ui->checkBox->setCheckState(Qt::PartiallyChecked);
    ui->checkBox->setTristate(false);
    ui->checkBox->setCheckState(Qt::Unchecked);
}

void SerialportSetWidget::appendReceiveData(const QByteArray &data)
{
    QString text;
    if (m_receiveHex) {
        text = QString::fromLatin1(data.toHex());
    } else {
        // With no NUL, indexOf gives -1 and every byte is used; "ab\0cd" shows "ab".
        const int end = data.indexOf('\0');
        text = QString::fromUtf8(end < 0 ? data : data.left(end));
    }
    // Inserted as plain text: received bytes are never read as markup.
    QTextCursor cursor(ui->receiveTextBrowser->document());
    cursor.movePosition(QTextCursor::End);
    // A paragraph break goes before the text only when something is already shown, so the view
    // never starts with an empty line.
    if (!ui->receiveTextBrowser->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
}

void SerialportSetWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

void SerialportSetWidget::on_checkBox_stateChanged(int state)
{
    // The partial state passed through in initBaudRateList is ignored; the unchecked report that
    // follows it sets the visibility.
    if (state != Qt::Checked && state != Qt::Unchecked)
        return;
    const bool visible = state == Qt::Checked;
    for (QWidget *widget : std::initializer_list<QWidget *> { ui->sendWidget, ui->sendLineEdit, ui->sendBtn,
             ui->receiveWidget, ui->clearBrowserBtn, ui->receiveTextBrowser })
        widget->setVisible(visible);
}

void SerialportSetWidget::on_toolButton_5_clicked()
{
    m_receiveHex = true;
}

void SerialportSetWidget::on_toolButton_6_clicked()
{
    m_receiveHex = false;
}

void SerialportSetWidget::on_toolButton_2_clicked()
{
    m_sendHex = true;
}

void SerialportSetWidget::on_toolButton_3_clicked()
{
    m_sendHex = false;
}

void SerialportSetWidget::on_clearBrowserBtn_clicked()
{
    ui->receiveTextBrowser->clear();
}

void SerialportSetWidget::on_sendBtn_clicked() { }

void SerialportSetWidget::on_comboBox_currentIndexChanged(int index)
{
    Q_UNUSED(index)
}
