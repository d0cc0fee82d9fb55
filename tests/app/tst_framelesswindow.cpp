/*
 * Tests a frameless window by building windows from QML in one shared engine, sending it mouse
 * events with chosen timestamps, and checking which presses turn into window-system moves or
 * resizes and which reach the Qt Quick items. RecordingWindow records those requests instead of
 * sending them, so each test reads the counts straight back. createWindow builds each window from
 * kTitleBarWindow and shows it away from the screen origin. nextTimestamp gives every scenario a
 * timestamp far past the last one, so presses from earlier tests or other windows never pair into
 * a double click. The remaining tests cover the sample count read from and saved to the config
 * store, the on-top flags, stored properties that notify, the screen wrapper, and MyWindow as a
 * QML root element.
 */
#include "configstore.h"
#include "glprobe.h"
#include "myscreen.h"
#include "mywindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScreen>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A real window whose window-system requests are recorded instead of sent, so a test
// can see which presses would have started a move or a resize.
class RecordingWindow : public MyWindow
{
    Q_OBJECT

public:
    using MyWindow::MyWindow;

    // Counts the presses that would have started a system move; pressOnFrame compares it with each
    // row's expected moves.
    int moves = 0;
    // The edges of each resize request, in order, stored as int so a row compares against a
    // one-element list, or an empty one when no resize is expected.
    QList<int> resizes;
    // Every argument passed to setResizeable, in call order; screenChange expects false then true
    // around a screen change, and no further entries when only the wrapper's screen is set.
    QList<bool> resizeableHooks;

    // Recorded only, not passed on to the base class.
    void setResizeable(bool resizeable) override { resizeableHooks.append(resizeable); }

protected:
    // Returns true like a request that went through; rows that expect a move also expect the
    // backdrop to see no press.
    bool requestSystemMove() override
    {
        ++moves;
        return true;
    }
    // Also returns true; rows that expect a resize expect no press at the backdrop or the button.
    bool requestSystemResize(Qt::Edges edges) override
    {
        resizes.append(int(edges));
        return true;
    }
};

namespace {

// 400 x 300 with a 40 pixel title bar: a logo (in the ignore list) at the left, a
// button at the right, and a backdrop that counts every press Qt Quick delivers to it.
const char *const kTitleBarWindow = R"(
import QtQuick 2.15
import test.windows 1.0
RecordingWindow {
    id: root
    width: 400; height: 300
    property int backdropPresses: 0
    property int buttonPresses: 0
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: root.backdropPresses++
    }
    Item {
        id: bar
        objectName: "titlebar"
        width: root.width; height: 40
        Rectangle { id: logo; objectName: "logo"; x: 10; y: 5; width: 30; height: 30 }
        MouseArea {
            objectName: "button"
            x: 350; y: 5; width: 30; height: 30
            cursorShape: Qt.PointingHandCursor
            onPressed: root.buttonPresses++
        }
    }
    Component.onCompleted: { setTitleBar(bar); addIgnoreWidget(logo); addIgnoreWidget(null) }
}
)";

// Sends one mouse event at once, with an explicit timestamp, so a test can put a second press
// inside or outside the double-click interval exactly.
void sendMouse(QWindow *window, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, ulong timestamp)
{
    // A release holds no buttons and a press holds just the one given; a move passed Qt::NoButton
    // therefore holds none.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // The global position comes from mapToGlobal, so it depends on where createWindow placed the
    // window.
    QMouseEvent event(type, pos, window->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    event.setTimestamp(timestamp);
    // sendEvent delivers synchronously, so the counts can be checked straight after, without
    // running the event loop.
    QCoreApplication::sendEvent(window, &event);
}

} // namespace

class tst_FramelessWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        // Points HOME at the temporary directory for the rest of the run, so anything resolved
        // from HOME lands there.
        qputenv("HOME", home_.path().toLocal8Bit());
        // Registered under the module that kTitleBarWindow imports.
        qmlRegisterType<RecordingWindow>("test.windows", 1, 0, "RecordingWindow");
        qmlRegisterType<MyWindow>("mine.qt.MyWindow", 1, 0, "MyWindow");
        // As at start-up: the revisioned window properties (visibility among them).
        qmlRegisterRevision<QWindow, 1>("mine.qt.MyWindow", 1, 0);
        // Registered together with the QWindow revision so QML sees the revisioned properties;
        // qmlRootElement reads visibility.
        qmlRegisterRevision<QQuickWindow, 1>("mine.qt.MyWindow", 1, 0);
        // Created after the registrations; it is shared by every window that createWindow builds.
        engine_.reset(new QQmlEngine);
    }

    // Runs before each test function, so each starts with no saved samples value; the "no file"
    // row of samplesFromSavedFile relies on this.
    void init() { ConfigStore::removeConfig("..", "samples"); }

    // Columns: where a press lands and with which button, whether the title bar is shown, the
    // delay of a second press in ms (-1 for none), then the expected resize edges, moves and
    // presses seen by the backdrop and the button.
    void pressOnFrame_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("titleBarVisible");
        QTest::addColumn<int>("secondPressAfter");
        QTest::addColumn<int>("edges");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("backdropPresses");
        QTest::addColumn<int>("buttonPresses");

        const int left = Qt::LeftButton;
        // The platform's double-click interval, so the last row's second press lands exactly on
        // the boundary.
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        // In the 400 px window the right band begins at x 396 and the left band ends at x 4, as
        // the next four rows pin down: 396 resizes and 395 does not; 4 resizes and 5 does not.
        QTest::newRow("3 px from the right edge")
            << QPoint(397, 150) << left << true << -1 << int(Qt::RightEdge) << 0 << 0 << 0;
        QTest::newRow("first right-edge pixel")
            << QPoint(396, 150) << left << true << -1 << int(Qt::RightEdge) << 0 << 0 << 0;
        QTest::newRow("just inside the right edge")
            << QPoint(395, 150) << left << true << -1 << 0 << 0 << 1 << 0;
        QTest::newRow("3 px from the bottom-right corner")
            << QPoint(397, 297) << left << true << -1 << int(Qt::RightEdge | Qt::BottomEdge) << 0 << 0 << 0;
        QTest::newRow("last left-edge pixel")
            << QPoint(4, 150) << left << true << -1 << int(Qt::LeftEdge) << 0 << 0 << 0;
        QTest::newRow("just inside the left edge")
            << QPoint(5, 150) << left << true << -1 << 0 << 0 << 1 << 0;
        // At y 2 the press is above the title bar item's use: the frame edge wins, so it resizes
        // rather than moves.
        QTest::newRow("top edge above the title bar")
            << QPoint(200, 2) << left << true << -1 << int(Qt::TopEdge) << 0 << 0 << 0;
        QTest::newRow("top-left corner")
            << QPoint(2, 2) << left << true << -1 << int(Qt::LeftEdge | Qt::TopEdge) << 0 << 0 << 0;
        // A left press on an empty part of the title bar moves the window and goes no further.
        QTest::newRow("empty title bar") << QPoint(200, 20) << left << true << -1 << 0 << 1 << 0 << 0;
        // The button is a MouseArea that is not in the ignore list, so it takes the press and no
        // move starts.
        QTest::newRow("button not in the ignore list")
            << QPoint(360, 20) << left << true << -1 << 0 << 0 << 0 << 1;
        // The ignore list makes a press on the logo behave like one on the empty title bar: a
        // move.
        QTest::newRow("logo in the ignore list") << QPoint(20, 20) << left << true << -1 << 0 << 1 << 0 << 0;
        QTest::newRow("content below the title bar")
            << QPoint(200, 150) << left << true << -1 << 0 << 0 << 1 << 0;
        // Only the left button resizes or moves; a right press on the edge or the title bar goes
        // through to the backdrop.
        QTest::newRow("right button on the edge")
            << QPoint(397, 150) << int(Qt::RightButton) << true << -1 << 0 << 0 << 1 << 0;
        QTest::newRow("right button on the title bar")
            << QPoint(200, 20) << int(Qt::RightButton) << true << -1 << 0 << 0 << 1 << 0;
        QTest::newRow("hidden title bar") << QPoint(200, 20) << left << false << -1 << 0 << 0 << 1 << 0;
        // Within the interval the second press is no move: the first press moves, and the second
        // reaches the backdrop.
        QTest::newRow("second press 100 ms later")
            << QPoint(200, 20) << left << true << 100 << 0 << 1 << 1 << 0;
        // A gap equal to the interval no longer pairs, so the second press moves again: 2 moves,
        // no backdrop presses.
        QTest::newRow("second press one interval later")
            << QPoint(200, 20) << left << true << interval << 0 << 2 << 0 << 0;
    }

    void pressOnFrame()
    {
        QFETCH(QPoint, pos);
        QFETCH(int, button);
        QFETCH(bool, titleBarVisible);
        QFETCH(int, secondPressAfter);
        QFETCH(int, edges);
        QFETCH(int, moves);
        QFETCH(int, backdropPresses);
        QFETCH(int, buttonPresses);

        auto window = createWindow();
        QVERIFY(window);
        window->titleBar()->setVisible(titleBarVisible);

        // A fresh timestamp, far past the last press of any earlier row or window.
        const ulong start = nextTimestamp();
        sendMouse(window.get(), QEvent::MouseButtonPress, pos, Qt::MouseButton(button), start);
        if (secondPressAfter >= 0) {
            // A release at start + 1 completes the first click before the second press.
            sendMouse(window.get(), QEvent::MouseButtonRelease, pos, Qt::MouseButton(button), start + 1);
            sendMouse(window.get(), QEvent::MouseButtonPress, pos, Qt::MouseButton(button),
                      start + secondPressAfter);
        }

        // At most one resize request per press: empty when edges is 0, otherwise exactly that one.
        QCOMPARE(window->resizes, edges ? QList<int>{edges} : QList<int>{});
        QCOMPARE(window->moves, moves);
        QCOMPARE(window->property("backdropPresses").toInt(), backdropPresses);
        QCOMPARE(window->property("buttonPresses").toInt(), buttonPresses);
    }

    // The remembered press is shared by windows: a press on a second window 100 ms after a move on
    // the first starts no move there and reaches its backdrop.
    void doubleClickIntervalSpansWindows()
    {
        auto first = createWindow();
        auto second = createWindow();
        QVERIFY(first && second);

        const ulong start = nextTimestamp();
        sendMouse(first.get(), QEvent::MouseButtonPress, QPoint(200, 20), Qt::LeftButton, start);
        sendMouse(second.get(), QEvent::MouseButtonPress, QPoint(200, 20), Qt::LeftButton, start + 100);
        QCOMPARE(first->moves, 1);
        QCOMPARE(second->moves, 0);
        QCOMPARE(second->property("backdropPresses").toInt(), 1);
    }

    // Deleting the title bar item must clear the window's pointer to it; a press at the old title
    // bar position then reaches the backdrop and starts no move.
    void destroyedTitleBarIsForgotten()
    {
        auto window = createWindow();
        QVERIFY(window);
        delete window->titleBar();
        QVERIFY(!window->titleBar());

        sendMouse(window.get(), QEvent::MouseButtonPress, QPoint(200, 20), Qt::LeftButton, nextTimestamp());
        QCOMPARE(window->moves, 0);
        QCOMPARE(window->property("backdropPresses").toInt(), 1);
    }

    // Adding the logo a second time and then removing it once must leave it off the list, which
    // would not hold if the add had stored a duplicate.
    void ignoreListKeepsNoDuplicates()
    {
        auto window = createWindow();
        QVERIFY(window);
        auto *logo = window->findChild<QQuickItem *>("logo");
        QVERIFY(logo);
        window->addIgnoreWidget(logo);
        window->removeIgnoreWidget(logo);

        // The logo handles no presses itself, so without the list entry the press
        // falls through to the backdrop.
        sendMouse(window.get(), QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton, nextTimestamp());
        QCOMPARE(window->moves, 0);
        QCOMPARE(window->property("backdropPresses").toInt(), 1);
    }

    void doubleClickTitleBar_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<bool>("toggles");

        QTest::newRow("empty title bar") << QPoint(200, 20) << true;
        QTest::newRow("logo in the ignore list") << QPoint(20, 20) << true;
        QTest::newRow("button not in the ignore list") << QPoint(360, 20) << false;
        QTest::newRow("content") << QPoint(200, 150) << false;
    }

    // A double click on the title bar maximises and records the earlier geometry as
    // normal_geometry with one signal; a second double click restores without another signal.
    void doubleClickTitleBar()
    {
        QFETCH(QPoint, pos);
        QFETCH(bool, toggles);

        auto window = createWindow();
        QVERIFY(window);
        // Taken before the double click, so it must equal the normal geometry recorded on
        // maximise.
        const QRect normal = window->geometry();
        QSignalSpy geometrySpy(window.get(), &CFramelessWindowGeneral::normal_geometry_changed);

        QTest::mouseDClick(window.get(), Qt::LeftButton, Qt::NoModifier, pos);
        QCOMPARE(bool(window->windowStates() & Qt::WindowMaximized), toggles);
        // Without a maximise, normal_geometry stays an empty QRect.
        QCOMPARE(window->normal_geometry(), toggles ? normal : QRect());
        QCOMPARE(geometrySpy.count(), toggles ? 1 : 0);
        if (!toggles)
            return;

        QTest::mouseDClick(window.get(), Qt::LeftButton, Qt::NoModifier, pos);
        QVERIFY(!(window->windowStates() & Qt::WindowMaximized));
        QCOMPARE(geometrySpy.count(), 1);
    }

    // Points 2-3 px inside the edges: the top-left and bottom-right corners take one diagonal
    // cursor, the other two corners the other.
    void edgeCursor_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("shape");

        QTest::newRow("top-left") << QPoint(2, 2) << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-right") << QPoint(397, 297) << int(Qt::SizeFDiagCursor);
        QTest::newRow("top-right") << QPoint(397, 2) << int(Qt::SizeBDiagCursor);
        QTest::newRow("bottom-left") << QPoint(2, 297) << int(Qt::SizeBDiagCursor);
        QTest::newRow("left") << QPoint(2, 150) << int(Qt::SizeHorCursor);
        QTest::newRow("right") << QPoint(397, 150) << int(Qt::SizeHorCursor);
        QTest::newRow("top") << QPoint(200, 2) << int(Qt::SizeVerCursor);
        QTest::newRow("bottom") << QPoint(200, 297) << int(Qt::SizeVerCursor);
    }

    void edgeCursor()
    {
        QFETCH(QPoint, pos);
        QFETCH(int, shape);

        auto window = createWindow();
        QVERIFY(window);
        // The pointer first enters over the backdrop so Qt Quick's item cursor is settled before
        // the edge move.
        enterAtCentre(window.get());
        sendMouse(window.get(), QEvent::MouseMove, pos, Qt::NoButton, nextTimestamp());
        QCOMPARE(int(window->cursor().shape()), shape);
        sendMouse(window.get(), QEvent::MouseMove, QPoint(200, 150), Qt::NoButton, nextTimestamp());
        // Back over the content, the window's cursor returns to the arrow.
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
    }

    // (397, 20) lies in the right band over the title bar and gets the resize cursor; over the
    // button the button's own cursor must show, and a move within the button must not reset it.
    void edgeCursorLeavesItemCursorAlone()
    {
        auto window = createWindow();
        QVERIFY(window);
        enterAtCentre(window.get());
        sendMouse(window.get(), QEvent::MouseMove, QPoint(397, 20), Qt::NoButton, nextTimestamp());
        QCOMPARE(window->cursor().shape(), Qt::SizeHorCursor);
        sendMouse(window.get(), QEvent::MouseMove, QPoint(360, 20), Qt::NoButton, nextTimestamp());
        QCOMPARE(window->cursor().shape(), Qt::PointingHandCursor);
        sendMouse(window.get(), QEvent::MouseMove, QPoint(362, 22), Qt::NoButton, nextTimestamp());
        QCOMPARE(window->cursor().shape(), Qt::PointingHandCursor);
    }

    // The text saved as the samples entry and the count a new window should start with: anything
    // but a positive integer gives 1, and a trailing line end is accepted.
    void samplesFromSavedFile_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("samples");

        QTest::newRow("no file") << QString() << 1;
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("negative") << "-3" << 1;
        QTest::newRow("not a number") << "abc" << 1;
        QTest::newRow("four") << "4" << 4;
        QTest::newRow("four with a line end") << "4\n" << 4;
    }

    void samplesFromSavedFile()
    {
        QFETCH(QString, saved);
        QFETCH(int, samples);

        // A null string means no write, so the entry removed by init stays absent.
        if (!saved.isNull())
            QVERIFY(ConfigStore::writeConfig("..", "samples", saved));
        MyWindow window;
        QCOMPARE(window.samples(), samples);

        // The format requested at construction carries the same sample count with fixed depth,
        // stencil and alpha sizes.
        const QSurfaceFormat format = window.requestedFormat();
        QCOMPARE(format.samples(), samples);
        QCOMPARE(format.depthBufferSize(), 24);
        QCOMPARE(format.stencilBufferSize(), 8);
        QCOMPARE(format.alphaBufferSize(), 8);
        // The GL major version follows support_gl_version3(); the minor is 0 in both cases.
        QCOMPARE(format.majorVersion(), support_gl_version3() ? 3 : 2);
        QCOMPARE(format.minorVersion(), 0);
        QVERIFY(QQuickWindow::hasDefaultAlphaBuffer());
        QVERIFY(window.flags() & Qt::FramelessWindowHint);
    }

    void samplesWriteAndSave()
    {
        MyWindow window;
        QSignalSpy spy(&window, &MyWindow::samples_changed);
        // 0 gives 1, the value already held, so no signal; 4 is a change and signals once.
        window.set_samples(0);
        QCOMPARE(window.samples(), 1);
        QCOMPARE(spy.count(), 0);
        window.set_samples(4);
        QCOMPARE(window.samples(), 4);
        QCOMPARE(spy.count(), 1);
        // The format requested at construction keeps 1; a saved value reaches the format only in a
        // window constructed later, as the next lines check.
        QCOMPARE(window.requestedFormat().samples(), 1);

        QVERIFY(window.saveSamples());
        QCOMPARE(ConfigStore::readConfig("..", "samples"), QStringLiteral("4"));
        MyWindow later;
        QCOMPARE(later.samples(), 4);
        QCOMPARE(later.requestedFormat().samples(), 4);

        later.resize(100, 100);
        later.show();
        QVERIFY(QTest::qWaitForWindowExposed(&later));
        // Mesa under Xvfb offers four-sample visuals.
        QCOMPARE(later.real_samples(), 4);
    }

    void onTopFlagsRoundTrip()
    {
        MyWindow window;
        const Qt::WindowFlags before = window.flags();
        window.enterOnTop();
        // enterOnTop adds a fixed set of flags to those already there; a second call adds nothing,
        // and exitOnTop restores the exact flags from before, even when called twice.
        QCOMPARE(int(window.flags()), int(before | Qt::WindowFlags(0x42801)));
        window.enterOnTop();
        window.exitOnTop();
        QCOMPARE(window.flags(), before);
        window.exitOnTop();
        QCOMPARE(window.flags(), before);
    }

    void storedPropertiesNotifyOnChange_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");

        // Each value differs from the property's initial one, so the first set is a change and the
        // second is not.
        QTest::newRow("margins_left") << QByteArray("margins_left") << QVariant(4.5);
        QTest::newRow("margins_right") << QByteArray("margins_right") << QVariant(3.0);
        QTest::newRow("margins_top") << QByteArray("margins_top") << QVariant(2.0);
        QTest::newRow("margins_bottom") << QByteArray("margins_bottom") << QVariant(1.0);
        QTest::newRow("leftbar_width") << QByteArray("leftbar_width") << QVariant(48.0);
        QTest::newRow("normal_geometry")
            << QByteArray("normal_geometry") << QVariant(QRect(10, 20, 300, 200));
    }

    void storedPropertiesNotifyOnChange()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);

        MyWindow window;
        QCOMPARE(window.maxbutton_state(), CFramelessWindowGeneral::RELEASED);
        // The notify signal is found by property name through the meta-object, so one test body
        // serves every row.
        const QMetaProperty meta =
            window.metaObject()->property(window.metaObject()->indexOfProperty(property));
        QSignalSpy spy(&window, meta.notifySignal());
        QVERIFY(window.setProperty(property, value));
        QVERIFY(window.setProperty(property, value));
        // Two sets of the same value must emit once.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(window.property(property), value);
    }

    void screenChange()
    {
        RecordingWindow window;
        QScreen *primary = QGuiApplication::primaryScreen();
        // The wrapper the window owns; later checks compare against this same pointer.
        MyScreen *wrapper = window.current_screen();
        QCOMPARE(wrapper->screen(), window.screen());
        QSignalSpy spy(&window, &CFramelessWindowGeneral::current_screen_changed);

        // A null screen is ignored: no signal, and the wrapper still shows the window's screen.
        window.handle_screen_changed(nullptr);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(wrapper->screen(), window.screen());

        window.handle_screen_changed(primary);
        QCOMPARE(spy.count(), 1);
        // Setting a real screen disables and then re-enables resizing, and emits once.
        QCOMPARE(window.resizeableHooks, (QList<bool>{false, true}));

        MyScreen none(nullptr, nullptr);
        // A wrapper holding no screen, or a null pointer, changes nothing and emits nothing.
        window.set_current_screen(&none);
        window.set_current_screen(nullptr);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(wrapper->screen(), primary);

        MyScreen other(nullptr, primary);
        // A wrapper holding a screen emits, but the window keeps its own wrapper, whose screen and
        // geometry now follow the primary screen, and setResizeable is not called again.
        window.set_current_screen(&other);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(window.current_screen(), wrapper);
        QCOMPARE(wrapper->width(), primary->availableGeometry().width());
        QCOMPARE(window.resizeableHooks.size(), 2);
    }

    void screenWrapper()
    {
        MyScreen none(nullptr, nullptr);
        // A wrapper of no screen reports all zeros.
        QCOMPARE(QList<int>({none.x(), none.y(), none.width(), none.height()}), QList<int>({0, 0, 0, 0}));

        QScreen *primary = QGuiApplication::primaryScreen();
        MyScreen wrapped(nullptr, primary);
        const QRect available = primary->availableGeometry();
        QCOMPARE(QRect(wrapped.x(), wrapped.y(), wrapped.width(), wrapped.height()), available);

        QSignalSpy spy(&wrapped, &MyScreen::geometryChanged);
        // Dropping the screen emits geometryChanged once and the geometry falls back to zero.
        wrapped.setScreen(nullptr);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(wrapped.width(), 0);
    }

    void qmlRootElement()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // MyWindow as a QML root: samples set from QML, a title bar that is also in the ignore
        // list, on-top entered and left, then shown normal.
        component.setData(R"(
import QtQuick 2.15
import mine.qt.MyWindow 1.0
MyWindow {
    width: 300; height: 200
    samples: 2
    property int shownAs: visibility
    Item { id: bar; objectName: "titlebar"; width: 300; height: 30 }
    Component.onCompleted: {
        setTitleBar(bar); addIgnoreWidget(bar)
        enterOnTop(); exitOnTop(); showNormal()
        shownAs = visibility
    }
}
)",
                          QUrl());
        // Owns the created root, so the window is deleted when the test returns.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<MyWindow *>(root.get());
        QVERIFY(window);
        QCOMPARE(window->samples(), 2);
        QCOMPARE(window->titleBar(), window->findChild<QQuickItem *>("titlebar"));
        QVERIFY(window->isVisible());
        // shownAs is reassigned after showNormal in onCompleted, so it holds the visibility right
        // after showing.
        QCOMPARE(window->property("shownAs").toInt(), int(QWindow::Windowed));
        QVERIFY(!(window->flags() & Qt::WindowStaysOnTopHint));
    }

private:
    // Returns nullptr if the QML fails to build (the error is logged) or the window is never
    // exposed, so each caller checks it; the caller owns the window.
    std::unique_ptr<RecordingWindow> createWindow()
    {
        QQmlComponent component(engine_.get());
        component.setData(kTitleBarWindow, QUrl());
        std::unique_ptr<RecordingWindow> window(qobject_cast<RecordingWindow *>(component.create()));
        if (!window) {
            qWarning() << component.errorString();
            return nullptr;
        }
        // Away from the screen origin, where global and window coordinates coincide.
        window->setPosition(300, 200);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        return window;
    }

    // Qt Quick applies the cursor of the item it first finds under the pointer (a
    // MouseArea always has one), so the pointer enters over the backdrop first.
    void enterAtCentre(QWindow *window)
    {
        sendMouse(window, QEvent::MouseMove, QPoint(200, 150), Qt::NoButton, nextTimestamp());
    }

    // Every scenario starts well past the double-click interval of the previous one:
    // the last accepted press is remembered across windows.
    ulong nextTimestamp()
    {
        // Steps of 100000 ms, far past any double-click interval, so no press pairs with one from
        // an earlier scenario.
        clock_ += 100000;
        return clock_;
    }

    // Serves as HOME for the whole run; QTemporaryDir removes it when the test object is
    // destroyed.
    QTemporaryDir home_;
    std::unique_ptr<QQmlEngine> engine_;
    ulong clock_ = 1000000000;
};

QTEST_MAIN(tst_FramelessWindow)
#include "tst_framelesswindow.moc"
