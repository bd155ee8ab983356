#ifndef GRAPHICSTEXTITEM_H
#define GRAPHICSTEXTITEM_H

#include "graphicstextabstract.h"

// The fixed text label item ("Input Text" when new); its text is set with setPlainText.
class GraphicsTextItem : public GraphicsTextAbstract
{
    Q_OBJECT

public:
    explicit GraphicsTextItem(QGraphicsItem *parent = nullptr);

    int type() const override { return TextItemType; }

    // One element of the label file's "TextItemInfo" array.
    bool readItemJson(const QJsonObject &obj) override;
    bool writeItemJson(QJsonObject &obj) override;
    // A fixed text has nothing to recompute: only the digit width is measured again.
    void refreshItemText() override;
};

#endif // GRAPHICSTEXTITEM_H
