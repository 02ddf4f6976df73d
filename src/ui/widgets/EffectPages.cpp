/*
 * Leaves a single tab visible: effect 2 shows index 1 and hides the others.
 */
#include "ui/widgets/EffectPages.h"

#include <QTabWidget>

namespace sonavis {

void ShowOnlyEffectPage(QTabWidget& pages, int effect) {
    for (int i = 0; i < pages.count(); ++i)
        pages.setTabVisible(i, i == effect - 1);
    pages.setCurrentIndex(effect - 1);
}

} // namespace sonavis
