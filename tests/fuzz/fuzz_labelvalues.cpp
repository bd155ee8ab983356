// The label reader on structurally valid labels whose values come from the input: every item kind with every key
// it reads, each value of the key's own kind (sometimes another kind, sometimes left out). The label is loaded,
// saved, its bands and scene rectangle computed and painted small.

#include "fuzzenvironment.h"

#include "graphicsscene.h"
#include "graphicsview.h"
#include "itemtypes.h"
#include "labelvalues.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    QJsonObject root = LabelValues::itemArrays(in, false);
    const int mode = in.byte() % 3;
    root.insert(QStringLiteral("ExternDataInfo"),
        QJsonObject { { "ExternMode", mode }, { "ExternFileName", QStringLiteral("Spray/none.txt") },
            { "CurrentLine", in.integer() }, { "SerialBufferSize", in.integer() } });
    root.insert(QStringLiteral("ExternDataSequance"), QJsonObject { { "F0", "Text0" }, { "F1", in.text(6) } });

    const QString path = LabelValues::writeLabel(root);
    {
        GraphicsScene scene;
        scene.setLabelRect(QRect(0, 0, LabelWidth, LabelHeight));
        GraphicsView view;
        view.setScene(&scene);
        if (view.loadSprFile(path)) {
            QJsonObject saved;
            view.sceneToJson(saved);
            QImage image(300, 120, QImage::Format_RGB32);
            QPainter painter(&image);
            scene.render(&painter);
        }
    }
    FuzzEnvironment::settle();
    return 0;
}
