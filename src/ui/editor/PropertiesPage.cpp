#include "ui/editor/PropertiesPage.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "core/Language.h"
#include "core/ProgramSession.h"
#include "programs/Cp1251.h"
#include "programs/ProgramDate.h"
#include "programs/ProgramEdits.h"
#include "ui/widgets/ReadableColours.h"

namespace sonavis {
namespace {

// Steps of the undo history that run together while the user types into one field.
enum FieldStep : int { kNameStep = 1, kDateStep, kAuthorStep, kDescriptionStep, kLengthStep = 'L' };

QString FromModel(const Cp1251Text& cp1251) {
    return QString::fromStdString(Utf8FromCp1251(cp1251));
}

Cp1251Text ToModel(const QString& text) {
    return Cp1251FromUtf8(text.toStdString());
}

QLabel* FieldLabel(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setBold(true);
    label->setFont(font);
    label->move(x, y);
    return label;
}

// The design places each field after its Russian label; another language's labels are
// shorter or longer, so there the field follows its own label at the same gap instead
// of leaving a hole or covering it.
int FieldX(const QLabel* label, int designX) {
    if (InstalledLanguage() == UiLanguage::Russian) return designX;
    return label->x() + label->sizeHint().width() + 6;
}

} // namespace

PropertiesPage::PropertiesPage(ProgramSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("propertiesPage"));
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(0, 0, 621, 353);

    const QLabel* nameLabel = FieldLabel(panel, tr("Название программы:"), 10, 13);
    nameEdit_ = new QLineEdit(panel);
    nameEdit_->setObjectName(QStringLiteral("nameEdit"));
    const int nameX = FieldX(nameLabel, 165);
    nameEdit_->setGeometry(nameX, 10, 610 - nameX, 24);
    KeepReadable(nameEdit_, QColor(0, 128, 0), QPalette::Text, QPalette::Base); // green, lighter on a dark palette
    connect(nameEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        session_.Edit([this, &text] { SetProgramName(session_.Program(), ToModel(text)); }, edit_step::kName,
                      kNameStep);
    });

    const QLabel* dateLabel = FieldLabel(panel, tr("Дата создания или модификации:"), 10, 48);
    datePicker_ = new QDateEdit(panel);
    datePicker_->setObjectName(QStringLiteral("datePicker"));
    datePicker_->setGeometry(FieldX(dateLabel, 240), 45, 96, 24);
    datePicker_->setCalendarPopup(true);
    // The day as the language writes it (the locale's, with the whole year), in Russian as
    // the program files hold it.
    QString dateFormat = QStringLiteral("dd.MM.yyyy");
    if (InstalledLanguage() != UiLanguage::Russian) {
        dateFormat = QLocale().dateFormat(QLocale::ShortFormat);
        if (!dateFormat.contains(QStringLiteral("yyyy")))
            dateFormat.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    }
    datePicker_->setDisplayFormat(dateFormat);
    connect(datePicker_, &QDateEdit::dateChanged, this, [this](QDate date) {
        const std::chrono::year_month_day day{std::chrono::year{date.year()},
                                              std::chrono::month{static_cast<unsigned>(date.month())},
                                              std::chrono::day{static_cast<unsigned>(date.day())}};
        session_.Edit([this, day] { SetProgramDate(session_.Program(), day); }, edit_step::kDate, kDateStep);
    });

    const QLabel* authorLabel = FieldLabel(panel, tr("Автор:"), 10, 83);
    authorEdit_ = new QLineEdit(panel);
    authorEdit_->setObjectName(QStringLiteral("authorEdit"));
    authorEdit_->setGeometry(FieldX(authorLabel, 60), 80, 300, 24);
    connect(authorEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        session_.Edit([this, &text] { SetProgramAuthor(session_.Program(), ToModel(text)); }, edit_step::kAuthor,
                      kAuthorStep);
    });

    FieldLabel(panel, tr("Описание:"), 10, 115);
    descriptionMemo_ = new QPlainTextEdit(panel);
    descriptionMemo_->setObjectName(QStringLiteral("descriptionMemo"));
    descriptionMemo_->setGeometry(10, 135, 600, 135);
    descriptionMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(descriptionMemo_, &QPlainTextEdit::textChanged, this, [this] {
        // Lines are kept with CR LF, as program files hold them.
        QString text = descriptionMemo_->toPlainText();
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        if (ToModel(text) == session_.Program().Header.Description) return; // shown, not edited
        session_.Edit([this, &text] { SetProgramDescription(session_.Program(), ToModel(text)); },
                      edit_step::kDescription, kDescriptionStep);
    });

    const QLabel* lengthLabel = FieldLabel(panel, tr("Длительность программы воздействия:"), 10, 289);
    lengthEdit_ = new QSpinBox(panel);
    lengthEdit_->setObjectName(QStringLiteral("lengthEdit"));
    const int lengthX = FieldX(lengthLabel, 280);
    lengthEdit_->setGeometry(lengthX, 285, 80, 26);
    lengthEdit_->setRange(static_cast<int>(kShortestProgram), static_cast<int>(kLongestProgram));
    // Only whole values within the range reach the program: a length typed digit by
    // digit does not pass through 10 s on its way to 30 s.
    connect(lengthEdit_, &QSpinBox::valueChanged, this, [this] { ChangeLength(); });
    FieldLabel(panel, tr("секунд"), lengthX + 83, 288);

    repeatingBox_ = new QCheckBox(tr("Перезапускать программу после её завершения"), panel);
    repeatingBox_->setObjectName(QStringLiteral("repeatingBox"));
    repeatingBox_->setGeometry(10, 325, 344, 17);
    QFont bold = repeatingBox_->font();
    bold.setBold(true);
    repeatingBox_->setFont(bold);
    connect(repeatingBox_, &QCheckBox::clicked, this, [this](bool checked) {
        session_.Edit([this, checked] { SetProgramRepeating(session_.Program(), checked); }, edit_step::kRepeating);
    });
}

void PropertiesPage::ShowProgram() {
    const QSignalBlocker quietName(nameEdit_), quietDate(datePicker_), quietAuthor(authorEdit_),
        quietMemo(descriptionMemo_), quietLength(lengthEdit_), quietRepeating(repeatingBox_);
    nameEdit_->setText(FromModel(session_.Program().Header.Name));
    // A date that is not three numbers of a real day shows as today; Date itself stays
    // as it is until the user picks one.
    QDate shown = QDate::currentDate();
    try {
        const auto date = ParseProgramDate(Utf8FromCp1251(session_.Program().Header.Date));
        shown = QDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                      static_cast<int>(static_cast<unsigned>(date.day())));
    } catch (const DateConversionError&) {
    }
    datePicker_->setDate(shown);
    authorEdit_->setText(FromModel(session_.Program().Header.Author));
    QString description = FromModel(session_.Program().Header.Description);
    description.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    descriptionMemo_->setPlainText(description);
    lengthEdit_->setValue(static_cast<int>(session_.Program().Header.Long));
    repeatingBox_->setChecked(session_.Program().Header.Repeating);
}

void PropertiesPage::ChangeLength() {
    const uint32_t seconds = ProgramLengthFromText(lengthEdit_->cleanText().toStdString());
    if (seconds == session_.Program().Header.Long) return;
    if (session_.SetLength(seconds) && positionMoved) positionMoved();
}

} // namespace sonavis
