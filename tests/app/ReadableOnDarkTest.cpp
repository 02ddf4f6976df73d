// Every text and picture whose colour the design fixes, against what it is drawn on, under
// a light and a dark Fusion palette: measured on the grabbed images of the windows, each
// at least 4.5:1. The figures are printed as a table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>

#include <cstdio>
#include <filesystem>
#include <map>

#include "FindChild.h"
#include "OwnedState.h"
#include "app/MainWindow.h"
#include "audio/FileOutput.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"
#include "ui/help/HelpWindow.h"
#include "ui/widgets/ReadableColours.h"

using namespace sonavis;

namespace {

QPalette DarkFusionPalette() {
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x2a, 0x2a, 0x2a), text(0xee, 0xee, 0xee);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(0x5a, 0xa8, 0xf0));
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    // Setting a colour without naming a group writes it to the active, inactive and disabled
    // groups alike, so these greys must come after the calls above or they would be overwritten.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return p;
}

// An area without pixels leaves both colours invalid and the ratio at 0, which fails the 4.5 limit
// instead of passing unnoticed.
struct Measure {
    QColor background, foreground;
    double ratio = 0;
};

// In `area` of `image`: the colour most pixels have is the background; the pixel that
// stands out most from it is the text or the picture (its edges are only blends).
Measure Contrast(const QImage& image, QRect area) {
    // Clipping keeps the pixel reads inside the image. An area wholly outside it, or the null one
    // HelpTextArea gives for text it can't find, becomes empty and both loops are skipped.
    area &= image.rect();
    // The alpha byte is forced to opaque in the key, so pixels are told apart by red, green and
    // blue alone.
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000];
    Measure m;
    int most = 0;
    // The map runs in ascending colour value and only a greater count replaces the leader, so on a
    // tie the lower value is the background.
    for (const auto& [colour, count] : counts)
        if (count > most) {
            most = count;
            m.background = QColor::fromRgb(colour);
        }
    // This needs a second pass because the background is known only once all counts are compared.
    // With 2600 pixels of base, 250 of blends and 150 of text, the base is the background, and the
    // text wins here by contrast although the blends outnumber it.
    for (const auto& [colour, count] : counts) {
        const double ratio = ContrastRatio(QColor::fromRgb(colour), m.background);
        if (ratio > m.ratio) {
            m.ratio = ratio;
            m.foreground = QColor::fromRgb(colour);
        }
    }
    return m;
}

// The widget is rendered by itself, not copied from the screen, so a window lying over it can't
// get into the figures.
QImage Grab(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where the text `text` of a help page lies: its first line, 150 pixels of it.
QRect HelpTextArea(QTextBrowser* browser, const QString& text) {
    const QTextCursor found = browser->document()->find(text);
    if (found.isNull()) return {};
    // The cursor that find returns stands at the end of the match, so a second one is put at its
    // start to get the place where the text begins.
    QTextCursor at(browser->document());
    at.setPosition(found.selectionStart());
    // The rectangle is in the viewport's coordinates, so callers must grab the browser's viewport
    // and not the browser with its frame.
    const QRect line = browser->cursorRect(at);
    return QRect(line.left() + 2, line.top(), 150, line.height());
}

// The area a push button's picture takes, beside its text and centred with it, as the
// style lays a button's label out.
QRect ButtonPictureArea(QPushButton* button) {
    const QSize icon = button->iconSize();
    const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
    // Picture, a gap of 4 and text are centred as one group. A button 120 wide with a 16 pixel
    // icon and 60 pixels of text gives (120 - 80) / 2 = 20, so the picture takes x 20 to 35. The
    // text stays outside, as its colour could otherwise be measured in place of the picture's.
    const int left = (button->width() - (icon.width() + 4 + textWidth)) / 2;
    return QRect(left, (button->height() - icon.height()) / 2, icon.width(), icon.height());
}

// Palette and style belong to the whole process, so the fixture saves them before the test and
// restores them in TearDown, which runs even when an ASSERT leaves the test body early.
class ReadableOnDark : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        ResetSettings();
        ResetStatus();
        NewProgram(app.Program);
        SaveSettings(app.Settings); // not a first start: no greeting
        palette_ = QApplication::palette();
        // The name is kept, not the pointer: setStyle deletes the application style it replaces,
        // so TearDown has to create a new one.
        style_ = QApplication::style()->name();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
    void TearDown() override {
        QApplication::setPalette(palette_);
        QApplication::setStyle(QStyleFactory::create(style_));
        std::filesystem::remove(SettingsFilePath());
        ResetSettings();
        ResetStatus();
    }
    QPalette palette_;
    QString style_;
};

TEST_F(ReadableOnDark, EveryFixedColourStandsOutOnLightAndDarkPalettes) {
    // The light palette is the current style's own, so it relies on SetUp having already switched
    // to Fusion.
    const struct {
        const char* name;
        QPalette palette;
    } palettes[] = {{"light", QApplication::style()->standardPalette()}, {"dark", DarkFusionPalette()}};
    std::printf("%-28s %-6s %-10s %-10s %s\n", "item", "palette", "text", "background", "contrast");
    for (const auto& p : palettes) {
        QApplication::setPalette(p.palette);
        sonavis::MainWindow window(
            app, std::string(),
            [] {
                return MakeFileOutput(FileOutputOptions{"", true, nullptr, false});
            },
            [](const std::string&, const std::string&) {});
        ProgramInUse = true;
        window.show();
        window.Tick(); // the program's name shown
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.EditProgram();
        // The editor is looked up by object name among the top-level windows; if several matched,
        // the last would be taken.
        QWidget* editor = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QStringLiteral("programEditorWindow")) editor = top;
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
        auto* pages = Child<QTabWidget>(*editor, "pageControl");
        HelpWindow help;
        help.ShowInFront();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
        auto* browser = Child<QTextBrowser>(help, "helpBrowser");

        // Leaves out the widget's border, whose lines could stand out more than the content: 100
        // by 20 with an inset of 3 leaves 94 by 14.
        const auto inset = [](QWidget* w, int by) { return w->rect().adjusted(by, by, -by, -by); };
        // Only the left three fifths are measured, to keep the drop-down arrow from counting as
        // text: a box 200 wide is read from x 4 to 123.
        const auto comboText = [](QWidget* w) { return QRect(4, 3, w->width() * 3 / 5, w->height() - 6); };
        // Each measurement is deferred to the loop below, so that a page switch takes effect just
        // before its own grab.
        struct Item {
            const char* name;
            std::function<Measure()> measure;
        };
        const Item items[] = {
            {"main: sound effect list",
             [&] {
                 auto* w = Child<QComboBox>(window, "soundEffectBox");
                 return Contrast(Grab(w), comboText(w));
             }},
            {"main: program name",
             [&] {
                 auto* w = Child<QLabel>(window, "programNameLabel");
                 return Contrast(Grab(w), w->rect());
             }},
            {"main: close program cross",
             [&] {
                 auto* w = Child<QToolButton>(window, "closeProgramButton");
                 return Contrast(Grab(w), inset(w, 2));
             }},
            {"main: start picture",
             [&] {
                 auto* w = Child<QPushButton>(window, "startButton");
                 return Contrast(Grab(w), ButtonPictureArea(w));
             }},
            {"editor: program name",
             [&] {
                 pages->setCurrentIndex(0);
                 auto* w = Child<QLineEdit>(*editor, "nameEdit");
                 return Contrast(Grab(w), inset(w, 3));
             }},
            {"editor: parameter list",
             [&] {
                 // This page stays current for the editor entries that follow, which select none
                 // themselves, so their order in the array matters.
                 pages->setCurrentIndex(1);
                 auto* w = Child<QComboBox>(*editor, "parameterBox");
                 return Contrast(Grab(w), comboText(w));
             }},
            {"editor: value label",
             [&] {
                 auto* w = Child<QLabel>(*editor, "valueLabel");
                 return Contrast(Grab(w), w->rect());
             }},
            {"editor: play picture",
             [&] {
                 auto* w = Child<QToolButton>(*editor, "playButton");
                 return Contrast(Grab(w), inset(w, 2));
             }},
            {"editor: stop picture",
             [&] {
                 auto* w = Child<QToolButton>(*editor, "stopButton");
                 return Contrast(Grab(w), inset(w, 2));
             }},
            {"help: heading",
             [&] {
                 return Contrast(Grab(browser->viewport()), HelpTextArea(browser, QStringLiteral("Сонавис: справка")));
             }},
            {"help: safety warning",
             [&] {
                 return Contrast(Grab(browser->viewport()), HelpTextArea(browser, QStringLiteral("Мигающий свет")));
             }},
        };
        for (const Item& item : items) {
            const Measure m = item.measure();
            std::printf("%-28s %-6s %-10s %-10s %5.2f\n", item.name, p.name, qPrintable(m.foreground.name()),
                        qPrintable(m.background.name()), m.ratio);
            // A failed expectation doesn't stop the loop, so the table still gets its remaining
            // rows.
            EXPECT_GE(m.ratio, 4.5) << item.name << " on the " << p.name << " palette";
        }
        // The page's own text is no help here: the heading must keep a colour of its own.
        const Measure heading =
            Contrast(Grab(browser->viewport()), HelpTextArea(browser, QStringLiteral("Сонавис: справка")));
        // Saturation runs from 0 to 255 and is 0 for any grey, so a heading in the dark palette's
        // text colour #eeeeee would fail, while a blue such as #5aa8f0 has about 212.
        EXPECT_GT(heading.foreground.hslSaturation(), 40) << p.name;
        editor->hide();
    }
}

} // namespace
