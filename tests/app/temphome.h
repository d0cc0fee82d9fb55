#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

// Points HOME at a fresh folder for the whole test process. Construct it before the
// application object so nothing ever reads or writes the real user's files; the XDG
// overrides go too, so every standard location derives from the new HOME.
class TempHome
{
public:
    TempHome()
    {
        qputenv("HOME", dir_.path().toLocal8Bit());
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qunsetenv(name);
    }

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};
