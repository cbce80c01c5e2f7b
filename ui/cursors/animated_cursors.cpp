/*
 * Keeps a process-wide table of animated cursors by number and shows the chosen one as the
 * application's override cursor, stepping through its frames with one single-shot timer.
 * Registration copies a resource through a temporary file, parses it with ReadAniFile and stores
 * it; QCursor objects are built only when the cursor is first shown. SetScreenCursor resets the
 * step and either pops the override cursor (number 0) or calls ShowStep, which rearms the timer.
 */
#include "ui/cursors/animated_cursors.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include <unistd.h>

#include "ui/cursors/ani_file.h"

namespace ui {

namespace {

struct Entry {
    AniFile ani;
    std::vector<QCursor> cursors;  // built on first show, one per frame
};

// overridden records that this table has pushed one override cursor, so later steps replace it and
// number 0 pops exactly that one; step only grows and is taken modulo the step count.
struct CursorTable {
    std::map<int, Entry> entries;
    int current = 0;
    bool overridden = false;
    size_t step = 0;
    QTimer* timer = nullptr;
};

CursorTable& Table() {
    static CursorTable table;
    return table;
}

// A temporary ".ANI" file of our own: created exclusively with a name no one can guess beforehand (a
// planted file or link of that name makes the creation fail instead of being followed), removed again when
// the object goes, whatever happened in between.
class TemporaryAniFile {
  public:
    TemporaryAniFile() {
        std::error_code ec;
        const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
        if (ec) return;
        std::string name = (dir / "curXXXXXX.ANI").string();
        // The last four characters stay as the suffix while the six X are replaced; the name is
        // kept only on success, so the destructor unlinks only a file it created.
        fd_ = mkstemps(name.data(), 4);
        if (fd_ >= 0) name_ = std::move(name);
    }
    ~TemporaryAniFile() {
        if (fd_ >= 0) close(fd_);
        if (!name_.empty()) unlink(name_.c_str());
    }
    TemporaryAniFile(const TemporaryAniFile&) = delete;
    TemporaryAniFile& operator=(const TemporaryAniFile&) = delete;

    // Writes the bytes and reads the file back from its start; "" when either fails.
    std::string RoundTrip(const QByteArray& bytes) {
        if (fd_ < 0 || !WriteAll(bytes.constData(), static_cast<size_t>(bytes.size()))) return {};
        if (lseek(fd_, 0, SEEK_SET) != 0) return {};
        std::string back;
        char buffer[8192];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return {};
            back.append(buffer, static_cast<size_t>(n));
        }
        return back;
    }

  private:
    bool WriteAll(const char* data, size_t size) {
        while (size > 0) {
            const ssize_t n = write(fd_, data, size);
            if (n < 0 && errno == EINTR) continue;
            // A zero-byte write counts as failure, so the loop cannot spin.
            if (n <= 0) return false;
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }
    int fd_ = -1;
    std::string name_;
};

bool BuildCursors(Entry& e) {
    if (!e.cursors.empty()) return true;
    for (const std::string& frame : e.ani.frames) {
        QImage image =
            QImage::fromData(reinterpret_cast<const uchar*>(frame.data()), static_cast<int>(frame.size()));
        // One undecodable frame discards the partial list, so the next show retries and shows the
        // arrow meanwhile.
        if (image.isNull()) {
            e.cursors.clear();
            return false;
        }
        Hotspot h = CursorHotspot(frame);
        e.cursors.emplace_back(QPixmap::fromImage(image), h.x, h.y);
    }
    return true;
}

void ShowStep() {
    CursorTable& t = Table();
    auto it = t.entries.find(t.current);
    QCursor cursor(Qt::ArrowCursor);
    int delayMs = 0;
    if (it != t.entries.end() && BuildCursors(it->second)) {
        // Frame indices were checked against the frame list by ReadAniFile, and cursors holds one
        // per frame.
        const AniStep& s = it->second.ani.steps[t.step % it->second.ani.steps.size()];
        cursor = it->second.cursors[s.frame];
        // Jiffies are 1/60 s: 10 jiffies give 166 ms.
        delayMs = static_cast<int>(s.jiffies * 1000 / 60);
    }
    // Only the first show pushes onto Qt's override stack; later steps change its top entry.
    if (t.overridden) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        t.overridden = true;
    }
    // delayMs is positive only when an entry was found, so it is valid here; a one-step cursor
    // needs no timer.
    if (delayMs > 0 && it->second.ani.steps.size() > 1) {
        if (!t.timer) {
            t.timer = new QTimer(QCoreApplication::instance());
            t.timer->setSingleShot(true);
            // A tick after SetScreenCursor(0) does nothing, since that clears overridden.
            QObject::connect(t.timer, &QTimer::timeout, [] {
                ++Table().step;
                if (Table().overridden) ShowStep();
            });
        }
        t.timer->start(std::max(delayMs, 16));
    }
}

}  // namespace

void RegisterAnimatedCursor(const std::string& resourceName, int number) {
    try {
        QFile resource(QString::fromStdString(":/cursors/" + resourceName + ".ani"));
        if (!resource.open(QIODevice::ReadOnly)) return;
        const QByteArray bytes = resource.readAll();
        const std::string loaded = TemporaryAniFile().RoundTrip(bytes);
        // A failed round trip returns an empty string, which this size check rejects.
        if (loaded.size() != static_cast<size_t>(bytes.size())) return;
        if (auto ani = ReadAniFile(loaded)) Table().entries[number] = Entry{std::move(*ani), {}};
    } catch (...) {
        // A cursor that cannot be registered leaves the number as it was.
    }
}

void RegisterModuleCursors() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterAnimatedCursor("CRCURSOR_PRINT", kCursorPrint);
        RegisterAnimatedCursor("CRCURSOR_WAIT", kCursorWait);
        RegisterAnimatedCursor("CRCURSOR_PDF", kCursorPdf);
    });
}

bool HasCursor(int number) {
    return Table().entries.count(number) != 0;
}

int ScreenCursor() {
    return Table().current;
}

void SetScreenCursor(int number) {
    CursorTable& t = Table();
    t.current = number;
    t.step = 0;
    // A pending tick would otherwise advance the new cursor's steps early.
    if (t.timer) t.timer->stop();
    if (number == 0) {
        if (t.overridden) QGuiApplication::restoreOverrideCursor();
        t.overridden = false;
        return;
    }
    ShowStep();
}

WaitCursor::WaitCursor() noexcept {
    try {
        BeginWaitCursor();
    } catch (...) {
        // Without its frames the wait cursor is the default arrow; the work goes on.
    }
}

WaitCursor::~WaitCursor() {
    try {
        EndWaitCursor();
    } catch (...) {
    }
}

void ResetCursorTable() {
    // Popping the override and stopping the timer first means no tick runs against the cleared
    // entries.
    SetScreenCursor(0);
    Table().entries.clear();
}

}  // namespace ui
