// The label reader on raw bytes: load into a scene, save it again, paint it small.

#include "fuzzenvironment.h"

#include "graphicsscene.h"
#include "graphicsview.h"
#include "itemtypes.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const QString path = FuzzEnvironment::writeInput(QStringLiteral("Spray/fuzz.spr"), data, size);
    {
        GraphicsScene scene;
        scene.setLabelRect(QRect(0, 0, LabelWidth, LabelHeight));
        GraphicsView view;
        view.setScene(&scene);
        if (view.loadSprFile(path)) {
            view.saveSprFile(QStringLiteral("Spray/out.spr"));
            QImage image(300, 120, QImage::Format_RGB32);
            QPainter painter(&image);
            scene.render(&painter);
        }
    }
    FuzzEnvironment::settle();
    return 0;
}
