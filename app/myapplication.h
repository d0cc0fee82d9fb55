#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

class MyScreen;
class QApplication;
class QScreen;

// The application-wide object the documents reach as "myapp": where things live,
// the small configuration files, directory copies, the text/hexadecimal views of
// the send box, font families and the connected screens.
class MyApplication : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString mono_font READ mono_font WRITE set_mono_font NOTIFY mono_font_changed)
    Q_PROPERTY(QString general_font READ general_font WRITE set_general_font NOTIFY general_font_changed)
    // Set by the documents once the main window has loaded; the splash hides on it.
    Q_PROPERTY(bool initialized READ initialized WRITE set_initialized NOTIFY initialized_changed)

public:
    // The program directory, set by start-up before anything asks for a path.
    static QString RUN_PATH_;

    // `application` reports screens coming and going; without one (an instance made
    // by a document) the running application does.
    explicit MyApplication(QApplication *application = nullptr, QObject *parent = nullptr);
    ~MyApplication() override;

    QString mono_font() const { return mono_font_; }
    void set_mono_font(const QString &family);
    QString general_font() const { return general_font_; }
    void set_general_font(const QString &family);
    bool initialized() const { return initialized_; }
    void set_initialized(bool initialized);

    // One wrapper per connected screen, in the order the screens appeared.
    QList<MyScreen *> screens() const;

    Q_INVOKABLE QString platform() const;
    Q_INVOKABLE QString version() const;
    Q_INVOKABLE int vnumber() const;
    Q_INVOKABLE int minimum_vnumber() const;
    // The Qt the program was made against, as a fixed text.
    Q_INVOKABLE QString qtVersionStr() const;
    // The Qt library the program runs on just now (qVersion()).
    Q_INVOKABLE QString qt_runtime_version() const;

    Q_INVOKABLE QString config_dir_path() const;
    Q_INVOKABLE QString context_dir_path() const;
    Q_INVOKABLE QString data_dir_path() const;
    Q_INVOKABLE QString temp_dir_path() const;
    Q_INVOKABLE QString run_path() const;
    Q_INVOKABLE QString plugin_path() const;
    Q_INVOKABLE QString widgets_path() const;
    Q_INVOKABLE QString dataengines_path() const;
    Q_INVOKABLE QString themes_path() const;

    Q_INVOKABLE QString get_config_file(const QString &relative_path = QString(),
                                        const QString &filename = QString(), bool mkfile = true);
    Q_INVOKABLE QString read_config(const QString &relative_path, const QString &filename);
    Q_INVOKABLE bool write_config(const QString &relative_path, const QString &filename,
                                  const QString &content);
    // write_config() that leaves a file already holding `content` untouched.
    Q_INVOKABLE bool update_config(const QString &relative_path, const QString &filename,
                                   const QString &content);
    Q_INVOKABLE bool remove_config(const QString &relative_path, const QString &filename);

    // Copies the tree below `fromDir` into `toDir`; existing files are replaced only
    // with `bCoverIfFileExists`. Failed single-file copies are not reported.
    Q_INVOKABLE bool copyDirectory(const QString &fromDir, const QString &toDir,
                                   bool bCoverIfFileExists = true);

    Q_INVOKABLE QString hexToString(const QString &data, const QString &encoder);
    Q_INVOKABLE QString stringToHex(const QString &data, const QString &encoder);
    Q_INVOKABLE QString unencodable(const QString &data, const QString &encoder);
    Q_INVOKABLE QString newLineSymbol();
    Q_INVOKABLE QString newLineSymbolReg();

    // The wrapper of the screen whose geometry holds `point`, or null.
    Q_INVOKABLE MyScreen *getScreen(const QPoint &point);
    // The same for the current mouse cursor position.
    Q_INVOKABLE MyScreen *getScreen();

public slots:
    void handleScreenAdded(QScreen *screen);
    void handleScreenRemoved(QScreen *screen);

signals:
    void mono_font_changed();
    void general_font_changed();
    void initialized_changed();
    void cursor_shape_changed();
    void cursor_shape_valid_changed();

private:
    QApplication *application_;
    // Wrappers belong to their screens; a guard keeps a vanished one from being used.
    QList<QPointer<MyScreen>> screens_;
    QString mono_font_;
    QString general_font_;
    bool initialized_ = false;
};
