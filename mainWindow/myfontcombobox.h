#ifndef MYFONTCOMBOBOX_H
#define MYFONTCOMBOBOX_H

#include <QComboBox>

// Lists the fonts installed with the application (appFontFamilies): item data is the family, the text its
// display name (Chinese names under the Chinese interface). Filled once, when built.
class MyFontComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit MyFontComboBox(QWidget *parent = nullptr);

private:
    void initFontList();
};

#endif // MYFONTCOMBOBOX_H
