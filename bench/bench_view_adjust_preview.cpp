// adjust-preview: one slider step of the brightness preview in frmAdjustValue
// on an A4 300 dpi grey page, from the source image to the painted preview.
// The median of 40 steps back and forth.
#include "BenchPages.h"
#include "platform/HeapTuning.h"
#include "viewer/PageView.h"
#include "viewer/frmAdjustValue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    platform::tuneHeapForPageImages(); // as the application does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    frmAdjustValue dlg;
    dlg.ImgSource().assignHandle(benchpages::scannedA4(8));
    dlg.InitForm(2);
    dlg.show();
    QCoreApplication::processEvents();
    viewer::PageView* preview = dlg.Img();
    preview->repaint();
    std::vector<double> times;
    QElapsedTimer t;
    for (int i = 0; i < 40; ++i) {
        const int painted = preview->preparedCount();
        t.start();
        dlg.SValue()->setValue(i % 2 == 0 ? 20 + i : -20 - i);
        preview->repaint();
        times.push_back(t.nsecsElapsed() / 1e6);
        if (preview->preparedCount() == painted) {
            std::printf("adjust-preview kind=2 painted nothing\n");
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("adjust-preview kind=2 ms=%.1f\n", times[times.size() / 2]);
    return 0;
}
