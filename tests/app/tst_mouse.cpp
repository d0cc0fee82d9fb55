/*
 * Tests Mouse, which while active follows the buttons and pointer through notified properties,
 * polls at a settable period, and holds an application override cursor only while active. One 200
 * by 200 window, shown once in initTestCase, receives every synthetic press and release. Each test
 * builds its own Mouse, so only the window and the application's cursor stack carry over between
 * tests.
 */
#include "cursor.h"
#include "mouse.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>
#include <QtTest>

class tst_Mouse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        window_.resize(200, 200);
        window_.show();
        // Synthetic events sent to a window that is not yet exposed may not be delivered, so every
        // test relies on this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&window_));
    }

    void switchedOffWhilePressedReportsReleased()
    {
        Mouse mouse;
        QSignalSpy pressedSpy(&mouse, &Mouse::pressed_changed);
        QSignalSpy buttonsSpy(&mouse, &Mouse::buttons_changed);

        QTest::mousePress(&window_, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        // Activated with the button already down: the press is picked up at activation and
        // notified once.
        mouse.set_active(true);
        QVERIFY(mouse.pressed());
        QCOMPARE(mouse.buttons(), Qt::MouseButtons(Qt::LeftButton));
        QCOMPARE(pressedSpy.count(), 1);

        // Switched off before the release arrives, yet the checks expect no buttons and a second
        // notify on each signal: turning off reports the buttons as released instead of leaving
        // them stuck down.
        mouse.set_active(false);
        QTest::mouseRelease(&window_, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QVERIFY(!mouse.pressed());
        QCOMPARE(mouse.buttons(), Qt::MouseButtons(Qt::NoButton));
        QCOMPARE(pressedSpy.count(), 2);
        QCOMPARE(buttonsSpy.count(), 2);
    }

    void pollingFollowsButtonsAndPointer()
    {
        Mouse mouse;
        // A 5 ms period keeps the timed waits short; the 5000 ms timeouts only bound a slow
        // machine.
        mouse.set_peroid(5);
        mouse.set_active(true);
        QSignalSpy pressedSpy(&mouse, &Mouse::pressed_changed);
        QSignalSpy positionSpy(&mouse, &Mouse::position_changed);

        QTest::mousePress(&window_, Qt::RightButton, Qt::NoModifier, QPoint(60, 70));
        QTRY_VERIFY_WITH_TIMEOUT(mouse.pressed(), 5000);
        QCOMPARE(mouse.buttons(), Qt::MouseButtons(Qt::RightButton));
        QTest::mouseRelease(&window_, Qt::RightButton, Qt::NoModifier, QPoint(60, 70));
        QTRY_VERIFY_WITH_TIMEOUT(!mouse.pressed(), 5000);
        // Exactly two changes, down then up, so repeated polls in between must not notify again.
        QCOMPARE(pressedSpy.count(), 2);

        const QPoint target = window_.mapToGlobal(QPoint(30, 40));
        // Moves the real pointer, which Mouse only sees by polling; hence the timed compare.
        QCursor::setPos(target);
        QTRY_COMPARE_WITH_TIMEOUT(mouse.position(), target, 5000);
        QVERIFY(positionSpy.count() >= 1);
        QCOMPARE(QPoint(mouse.mouseX(), mouse.mouseY()), target);
        // Cursor reports the same global position, as a QPointF.
        QCOMPARE(Cursor().position(), QPointF(target));
        mouse.set_active(false);
    }

    // The override cursor belongs to the active period: however often the shape is
    // written, switching off leaves the application's cursor stack as it found it.
    void overrideCursorDoesNotOutliveActivation()
    {
        QVERIFY(!QGuiApplication::overrideCursor());
        {
            Mouse mouse;
            QSignalSpy shapeSpy(&mouse, &Mouse::cursor_shape_changed);
            // Written while inactive: it notifies at once and is applied when activation comes.
            mouse.set_cursor_shape(Qt::SizeHorCursor);
            QCOMPARE(shapeSpy.count(), 1);
            mouse.set_active(true);
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::SizeHorCursor);
            // Changing the shape while active must leave no extra entry, since the single
            // switch-off below has to empty the stack.
            mouse.set_cursor_shape(Qt::SizeVerCursor);
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::SizeVerCursor);
            mouse.set_active(false);
            QVERIFY(!QGuiApplication::overrideCursor());

            mouse.set_active(true);
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::SizeVerCursor);
            // Restoring twice must be harmless once the override is gone.
            mouse.restore_cursor_shape();
            mouse.restore_cursor_shape();
            QVERIFY(!QGuiApplication::overrideCursor());
            // Written after the restore; destroying the Mouse at the end of the scope must still
            // leave no override behind.
            mouse.set_cursor_shape(Qt::CrossCursor);
        }
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // Each row names a property by its meta-object name, so one test body covers any notified
    // property.
    void writesNotifyOnlyOnChange_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");

        QTest::newRow("peroid") << QByteArray("peroid") << QVariant(25);
        QTest::newRow("position") << QByteArray("position") << QVariant(QPoint(7, 9));
    }

    void writesNotifyOnlyOnChange()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);

        Mouse mouse;
        // indexOfProperty gives -1 for an unknown name and thus an invalid property, so rows must
        // use declared names.
        const QMetaProperty meta =
            mouse.metaObject()->property(mouse.metaObject()->indexOfProperty(property));
        QSignalSpy spy(&mouse, meta.notifySignal());
        QVERIFY(mouse.setProperty(property, value));
        // The same value written twice: exactly one notification means the setter compares before
        // emitting.
        QVERIFY(mouse.setProperty(property, value));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(mouse.property(property), value);
    }

private:
    QWindow window_;
};

QTEST_MAIN(tst_Mouse)
#include "tst_mouse.moc"
