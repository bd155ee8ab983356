// The per-label print-parameter reader (and with it the settings store's reader) on raw bytes.

#include "fuzzenvironment.h"

#include "tevraprintctrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    static TevraPrintCtrl *ctrl = new TevraPrintCtrl;
    FuzzEnvironment::writeInput(QStringLiteral("PrintParaForFile/fuzz.ini"), data, size);
    ctrl->m_param = PrintParameter();
    ctrl->loadFilePrintSettings(QStringLiteral("fuzz.spr"));
    ctrl->mmToPulses(ctrl->m_param.HMRautoPrintDelay);
    return 0;
}
