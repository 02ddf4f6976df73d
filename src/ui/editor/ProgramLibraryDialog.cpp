/*
 * Lets the user look through the supplied programs and accept one. The constructor fills programs_
 * and adds one row for each entry; every change of the current row runs ShowChosen, which puts the
 * description and the painted frequency curve beside the list. Once the dialog has been accepted,
 * the caller reads the choice from ChosenId.
 */
#include "ui/editor/ProgramLibraryDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "paint/CurvePainter.h"
#include "programs/CurveGeometry.h"
#include "ui/widgets/DialogLayout.h"

namespace sonavis {
namespace {

constexpr int kCurveWidth = 420;
constexpr int kCurveHeight = 120;

// Whole minutes, rounded down: 3599 s gives "59 мин". From an hour on, the minutes are what is
// left after the hours: 5400 / 60 is 90, and 90 % 60 is 30, so "1 ч 30 мин".
QString Length(uint32_t seconds) {
    return seconds >= 3600 ? ProgramLibraryDialog::tr("%1 ч %2 мин").arg(seconds / 3600).arg(seconds / 60 % 60)
                           : ProgramLibraryDialog::tr("%1 мин").arg(seconds / 60);
}

} // namespace

ProgramLibraryDialog::ProgramLibraryDialog(QWidget* parent) : QDialog(parent), programs_(LibraryPrograms()) {
    setObjectName(QStringLiteral("programLibraryDialog"));
    setWindowTitle(tr("Библиотека программ"));

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("libraryList"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({tr("Название"), tr("Длительность"), tr("Назначение")});
    // Rows must keep the order of programs_, since a row's number is used as the index there;
    // sorting the list would make it name the wrong program.
    for (const LibraryProgram& program : programs_)
        list_->addTopLevelItem(new QTreeWidgetItem(
            {QString::fromStdString(program.Name), Length(program.Long), QString::fromStdString(program.Purpose)}));
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    description_ = new QPlainTextEdit(this);
    description_->setObjectName(QStringLiteral("libraryDescription"));
    description_->setReadOnly(true);
    curve_ = new QLabel(this);
    curve_->setObjectName(QStringLiteral("libraryCurve"));
    // The label has exactly the size of the picture ShowChosen paints, so the curve is neither cut
    // nor surrounded by a gap.
    curve_->setFixedSize(kCurveWidth, kCurveHeight);
    curve_->setToolTip(tr("Частота воздействия"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* use = buttons->addButton(tr("Использовать"), QDialogButtonBox::AcceptRole);
    use->setObjectName(QStringLiteral("useLibraryProgramButton"));
    use->setDefault(true);
    RoomForCaption(use);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    // Connected before the first row is made current below, so that choice already fills the
    // description and the curve.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { ShowChosen(); });

    auto* details = new QVBoxLayout;
    details->addWidget(description_);
    details->addWidget(new QLabel(tr("Частота воздействия:"), this));
    details->addWidget(curve_);
    auto* panes = new QHBoxLayout;
    panes->addWidget(list_, 3);
    panes->addLayout(details, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes);
    layout->addWidget(buttons);
    resize(1000, 460);

    // The first program (falling asleep) is chosen already: a press puts it in use.
    if (!programs_.empty()) list_->setCurrentItem(list_->topLevelItem(0));
}

std::string ProgramLibraryDialog::ChosenId() const {
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    // Cancelling leaves the row selected, so the result has to be checked as well. The row is -1
    // when nothing is current, as with an empty library.
    if (result() != QDialog::Accepted || row < 0) return {};
    return programs_[static_cast<std::size_t>(row)].Id;
}

void ProgramLibraryDialog::ShowChosen() {
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    if (row < 0) return;
    const LibraryProgram& program = programs_[static_cast<std::size_t>(row)];
    description_->setPlainText(QString::fromStdString(program.Description));
    const std::vector<ProgramParameter> parameters = LibraryProgramParameters(program.Id);
    if (parameters.empty()) return;
    const ProgramParameter& frequency = parameters[kParamFreq];
    // The scale gets kCurveWidth - 1, because the columns of a picture 420 wide run from 0 to 419.
    const CurveScale scale = ScaleWithMarkerRoom(frequency, program.Long, 0, kCurveWidth - 1, kCurveHeight);
    curve_->setPixmap(QPixmap::fromImage(PaintCurve(frequency, scale, kCurveWidth, 0)));
}

} // namespace sonavis
