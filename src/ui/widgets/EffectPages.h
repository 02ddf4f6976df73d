#pragma once
// An effect's settings dialog holds a page per effect but opens on the chosen one alone.
class QTabWidget;

namespace sonavis {

// Shows the page of `effect` (1 for the first page) and hides every other.
void ShowOnlyEffectPage(QTabWidget& pages, int effect);

} // namespace sonavis
