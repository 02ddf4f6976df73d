#include "video/FullScreenWindow.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QPalette>
#include <QScreen>

#include <GL/gl.h>

#include <cmath>
#include <utility>

#include "core/Status.h"
#include "video/LightSafety.h"

namespace sonavis {
namespace {

QSurfaceFormat FrameFormat() {
    QSurfaceFormat format;
    format.setSwapInterval(1); // present with the display's refresh
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    return format;
}

// Whether a context can be made here and used from another thread.
bool CanUseOpenGL() {
    if (!QOpenGLContext::supportsThreadedOpenGL()) return false;
    QOpenGLContext probe;
    probe.setFormat(FrameFormat());
    return probe.create();
}

void SetColour(Colour c) {
    glColor3ub(Red(c), Green(c), Blue(c));
}

// A circle outline of `penWidth` centred on the radius, as a pen strokes it.
void Ring(double cx, double cy, double radius, double penWidth) {
    const double inner = std::max(0.0, radius - penWidth / 2), outer = radius + penWidth / 2;
    const int segments = std::clamp(static_cast<int>(outer), 24, 360);
    glBegin(GL_TRIANGLE_STRIP);
    for (int k = 0; k <= segments; ++k) {
        const double a = 2 * M_PI * k / segments, c = std::cos(a), s = std::sin(a);
        glVertex2d(cx + inner * c, cy + inner * s);
        glVertex2d(cx + outer * c, cy + outer * s);
    }
    glEnd();
}

} // namespace

FullScreenWindow::FullScreenWindow(RunRecord& run) : run_(run) {
    setObjectName(QStringLiteral("fullScreenWindow"));
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setTitle(QStringLiteral("FullScreenForm"));
    openGL_ = CanUseOpenGL();
    compositorPaces_ = QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
    if (openGL_) {
        setSurfaceType(QSurface::OpenGLSurface);
        setFormat(FrameFormat());
    } else {
        setSurfaceType(QSurface::RasterSurface);
        backingStore_ = std::make_unique<QBackingStore>(this);
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->geometry());
    TakeSize();
    TakeRefreshRate();
}

void FullScreenWindow::TakeRefreshRate() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const double rate = screen && screen->refreshRate() >= 1 ? screen->refreshRate() : kDefaultRefreshRate;
    refreshHz_ = rate;
    refreshNs_ = static_cast<int64_t>(1e9 / rate);
}

void FullScreenWindow::TakeSize() {
    // The effects' sizes (the circles' spacing and pen) are screen pixels, so the video
    // thread draws in device pixels, also on a scaled desktop.
    const qreal ratio = devicePixelRatio();
    width_ = qRound(width() * ratio);
    height_ = qRound(height() * ratio);
}

FullScreenWindow::~FullScreenWindow() {
    SetShown(false);
}

void FullScreenWindow::SetShown(bool shown) {
    if (shown == isVisible()) return;
    if (shown) {
        BeginShowing();
        if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->geometry());
        // A run started from a modal window (the program editor) must still be stopped
        // from here: as that window's transient, this one is not blocked by its
        // modality, so it takes the keyboard focus and the keys and clicks that end the
        // run. The windows behind stay as reachable as they were.
        setTransientParent(QGuiApplication::modalWindow());
        showFullScreen();
        requestActivate();
        activateWhenExposed_ = true;
    } else {
        EndShowing();
        hide();
        setTransientParent(nullptr);
    }
}

void FullScreenWindow::BeginShowing() {
    if (cursorShown_) {
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
        cursorShown_ = false;
    }
    TakeRefreshRate();
    // The video thread draws once the window is first exposed: a Wayland compositor ends
    // the program of a client that presents a frame before it has configured the window.
}

void FullScreenWindow::EndShowing() {
    {
        // Waits for a frame in progress; no frame starts on this surface afterwards.
        std::lock_guard lock(surfaceLock_);
        surfaceReady_ = false;
    }
    if (!cursorShown_) {
        QGuiApplication::restoreOverrideCursor();
        cursorShown_ = true;
    }
}

void FullScreenWindow::Size(int& width, int& height) const {
    width = width_.load();
    height = height_.load();
}

bool FullScreenWindow::DrawFrame(const FramePicture& picture, int width, int height) {
    std::lock_guard lock(surfaceLock_);
    if (!surfaceReady_) {
        if (context_ && QOpenGLContext::currentContext() == context_.get()) context_->doneCurrent();
        return false;
    }
    if (!context_) {
        context_ = std::make_unique<QOpenGLContext>();
        context_->setFormat(FrameFormat());
        if (!context_->create()) {
            context_.reset();
            surfaceReady_ = false; // no drawing this show; the window keeps its colour
            return false;
        }
    }
    if (!context_->makeCurrent(this)) return false;
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glClearColor(Red(picture.background) / 255.0f, Green(picture.background) / 255.0f,
                 Blue(picture.background) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (picture.circles && picture.ring.count > 0) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, width, height, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        SetColour(picture.foreground);
        double radius = picture.ring.firstRadius;
        for (int k = 0; k < picture.ring.count; ++k, radius += picture.ring.spacing)
            Ring(picture.ring.centreX, picture.ring.centreY, radius, picture.ring.penWidth);
    }
    context_->swapBuffers(this);
    framesPresented_.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void FullScreenWindow::ThreadBegins() {
    std::unique_lock lock(drawingLock_);
    drawingFree_.wait(lock, [this] { return !drawing_; });
    drawing_ = true;
}

void FullScreenWindow::ThreadEnds() {
    {
        std::lock_guard lock(surfaceLock_);
        if (context_) {
            context_->doneCurrent();
            context_.reset();
        }
    }
    heldFreq_ = 0; // no light any more
    {
        std::lock_guard lock(drawingLock_);
        drawing_ = false;
    }
    drawingFree_.notify_all();
}

std::chrono::nanoseconds FullScreenWindow::RefreshPeriod() const {
    return std::chrono::nanoseconds(refreshNs_.load());
}

std::chrono::nanoseconds FullScreenWindow::FrameSpacing() const {
    // Qt's Wayland plugin holds a swap (interval 1) until the compositor's frame callback
    // for the last one, or 100 ms: that paces the frames at the output's refresh. A sleep
    // of a whole period besides would now and then miss a refresh; half a period only
    // keeps a swap that returns at once from making a busy loop.
    return compositorPaces_ ? RefreshPeriod() / 2 : RefreshPeriod();
}

void FullScreenWindow::keyPressEvent(QKeyEvent* event) {
    // Letters, digits, space, Enter, Esc, Backspace: any key that produces a character.
    if (!event->text().isEmpty()) run_.RunStatus = RunState::Stopping;
}

void FullScreenWindow::mousePressEvent(QMouseEvent*) {
    run_.RunStatus = RunState::Stopping;
}

void FullScreenWindow::resizeEvent(QResizeEvent*) {
    TakeSize();
    if (backingStore_) backingStore_->resize(size());
}

void FullScreenWindow::exposeEvent(QExposeEvent*) {
    if (backingStore_ && isExposed()) PaintBackground();
    // Asked again once shown: a Wayland compositor activates (by xdg-activation) only a
    // window it has mapped, and Qt's Wayland plugin does not wait for that as its X11
    // one does. Where it gives focus to new windows anyway, this changes nothing.
    if (activateWhenExposed_ && isExposed()) {
        activateWhenExposed_ = false;
        if (!isActive()) requestActivate();
    }
    if (openGL_ && isVisible() && isExposed()) {
        bool wasReady = true;
        {
            std::lock_guard lock(surfaceLock_);
            std::swap(wasReady, surfaceReady_);
        }
        if (!wasReady) WakeRunWaits(); // the video thread sleeps until there is somewhere to draw
    }
}

void FullScreenWindow::PaintBackground() {
    const QRect area(QPoint(0, 0), size());
    backingStore_->resize(size());
    backingStore_->beginPaint(area);
    {
        QPainter painter(backingStore_->paintDevice());
        painter.fillRect(area, QGuiApplication::palette().color(QPalette::Window));
    }
    backingStore_->endPaint();
    backingStore_->flush(area);
}

} // namespace sonavis
