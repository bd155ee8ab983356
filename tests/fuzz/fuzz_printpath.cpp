// The print path on labels whose values come from the input (see labelvalues.h): the label is loaded as the main
// window loads it, its print geometry computed under fuzzed print settings, its dynamic items refreshed and updated,
// and it is drawn with its head bands at the main window's scale.

#include "fuzzenvironment.h"

#include "graphicsscene.h"
#include "graphicsview.h"
#include "itemtypes.h"
#include "labelvalues.h"
#include "tevraprintctrl.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    const QString path = LabelValues::writeLabel(LabelValues::itemArrays(in, true));
    {
        GraphicsScene scene;
        scene.setLabelRect(QRect(0, 0, LabelWidth, LabelHeight));
        GraphicsView view;
        view.setScene(&scene);
        if (view.loadSprFile(path)) {
            static const int codes[] = { 63, 85, 127, 170, 191, 223, 234, 255, 510 };
            TevraPrintCtrl ctrl;
            ctrl.setScene(&scene);
            ctrl.m_param.dpi = codes[in.byte() % 9];
            ctrl.m_param.SyncIsEnable = in.boolean();
            ctrl.m_param.encoderPPR = in.integer();
            ctrl.m_param.encoderDiameter = in.integer();
            ctrl.m_param.productionLineSpeed = in.number();
            ctrl.m_param.HMRrepeatInterval = in.number();
            ctrl.calcPrintLength();
            ctrl.refreshDynamicItems();
            ctrl.onlyUpdate();
            ctrl.findMaxDelayHead();
            const quint8 mask = in.byte();
            view.setPrintHeadMask(mask);
            view.resize(600, 250);
            const qreal d = mask > 3 ? 1200.0 : 600.0;
            view.scale(245 / d, 245 / d);
            view.setSceneRect(0, 0, scene.itemsBoundingRect().right(), d);
            QImage image(600, 250, QImage::Format_RGB32);
            QPainter painter(&image);
            view.render(&painter);
        }
    }
    FuzzEnvironment::settle();
    return 0;
}
