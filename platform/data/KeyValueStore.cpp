#include "platform/data/KeyValueStore.h"

#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

enum class OpenResult { Ok, NotAStore, Failed };

bool isNotAStore(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

bool pathExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

int clampToInt(sqlite3_int64 value) {
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

}  // namespace

struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    std::string path;
    std::map<std::string, int> values;
    // Keys changed since the last flush; no value means the key was deleted.
    std::map<std::string, std::optional<int>> dirty;
    std::string lastError;

    ~Impl() { closeDatabase(); }

    OpenResult openDatabase(const std::string& file);
    void closeDatabase();
    OpenResult failWith(int code, const char* what);
    OpenResult checkAndPrepare();
    OpenResult loadValues();
    bool runSimple(const char* sql);
    bool writeDirty();
};

OpenResult KeyValueStore::Impl::failWith(int code, const char* what) {
    lastError = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    return isNotAStore(code) ? OpenResult::NotAStore : OpenResult::Failed;
}

bool KeyValueStore::Impl::runSimple(const char* sql) {
    char* message = nullptr;
    int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        lastError = std::string(sql) + ": " + (message ? message : sqlite3_errstr(code));
    }
    sqlite3_free(message);
    return code == SQLITE_OK;
}

OpenResult KeyValueStore::Impl::openDatabase(const std::string& file) {
    int code = sqlite3_open_v2(file.c_str(), &db,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        OpenResult result = failWith(code, "open");
        closeDatabase();
        // A file that cannot even be opened is not ours to move.
        return result == OpenResult::NotAStore ? result : OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    OpenResult result = checkAndPrepare();
    if (result != OpenResult::Ok) closeDatabase();
    return result;
}

OpenResult KeyValueStore::Impl::checkAndPrepare() {
    // Checked before anything is written, so a file that turns out not to be ours is moved
    // aside exactly as it was. The first read of the header makes garbage fail here with
    // "not a database"; damaged pages fail the check.
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    std::string check;
    if (code == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        check = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_ROW) return failWith(code, "integrity check");
    if (check != "ok") {
        lastError = "integrity check: " + check;
        return OpenResult::NotAStore;
    }

    // Our table: "key" the primary key, "value" an integer. Missing: created (an empty or
    // foreign database gains it). Present with other columns: not a store we can use.
    code = sqlite3_prepare_v2(db, "PRAGMA table_info(kv)", -1, &statement, nullptr);
    if (code != SQLITE_OK) return failWith(code, "schema");
    int columns = 0;
    bool keyIsPrimary = false, hasValue = false;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        ++columns;
        const unsigned char* text = sqlite3_column_text(statement, 1);
        std::string name = text ? reinterpret_cast<const char*>(text) : "";
        if (name == "key" && sqlite3_column_int(statement, 5) == 1) keyIsPrimary = true;
        if (name == "value") hasValue = true;
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) return failWith(code, "schema");
    if (columns > 0 && (!keyIsPrimary || !hasValue)) {
        lastError = "the table \"kv\" has a different layout";
        return OpenResult::NotAStore;
    }

    code = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &statement, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    std::string mode;
    if (code == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        mode = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_ROW) return failWith(code, "journal mode");
    if (mode != "wal") {
        logWarning("KeyValueStore: \"%s\" runs without WAL (journal mode %s)", path.c_str(), mode.c_str());
    }
    // Every commit reaches the disk before flush() returns.
    if (!runSimple("PRAGMA synchronous=FULL")) return OpenResult::Failed;
    if (columns == 0 &&
        !runSimple("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID")) {
        return OpenResult::Failed;
    }

    OpenResult loaded = loadValues();
    if (loaded != OpenResult::Ok) return loaded;

    code = sqlite3_prepare_v2(db,
                              "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                              -1, &upsert, nullptr);
    if (code != SQLITE_OK) return failWith(code, "prepare");
    code = sqlite3_prepare_v2(db, "DELETE FROM kv WHERE key = ?1", -1, &remove, nullptr);
    if (code != SQLITE_OK) return failWith(code, "prepare");
    return OpenResult::Ok;
}

OpenResult KeyValueStore::Impl::loadValues() {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &statement, nullptr);
    if (code != SQLITE_OK) return failWith(code, "read");
    std::map<std::string, int> loaded;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(statement, 0);
        if (!key) continue;
        loaded[reinterpret_cast<const char*>(key)] = clampToInt(sqlite3_column_int64(statement, 1));
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) return failWith(code, "read");
    values = std::move(loaded);
    return OpenResult::Ok;
}

void KeyValueStore::Impl::closeDatabase() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    upsert = remove = nullptr;
    if (db) sqlite3_close(db);
    db = nullptr;
}

bool KeyValueStore::Impl::writeDirty() {
    if (!runSimple("BEGIN IMMEDIATE")) return false;
    for (const auto& [key, value] : dirty) {
        sqlite3_stmt* statement = value ? upsert : remove;
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) sqlite3_bind_int64(statement, 2, *value);
        int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (code != SQLITE_DONE) {
            lastError = std::string("write \"") + key + "\": " + sqlite3_errmsg(db);
            runSimple("ROLLBACK");
            return false;
        }
    }
    if (!runSimple("COMMIT")) {
        std::string commitError = lastError;
        if (!sqlite3_get_autocommit(db)) runSimple("ROLLBACK");
        lastError = commitError;
        return false;
    }
    return true;
}

// Moves a file that is not a readable store out of the way, keeping it: the first free
// "<file>.corrupt-<n>". Its write-ahead log goes with it, so the fresh store does not
// replay someone else's pages. Returns the new name, or "" when nothing could be moved.
static std::string moveAside(const std::string& file) {
    for (int n = 1; n < 100000; ++n) {
        std::string target = file + ".corrupt-" + std::to_string(n);
        if (pathExists(target) || pathExists(target + "-wal")) continue;
        std::error_code error;
        fs::rename(file, target, error);
        if (error) return "";
        if (pathExists(file + "-wal")) fs::rename(file + "-wal", target + "-wal", error);
        fs::remove(file + "-shm", error);
        return target;
    }
    return "";
}

KeyValueStore& KeyValueStore::getInstance() {
    static KeyValueStore instance;
    return instance;
}

KeyValueStore::KeyValueStore() : m_impl(std::make_unique<Impl>()) {}

KeyValueStore::~KeyValueStore() { close(); }

std::string KeyValueStore::defaultPath() { return FileUtils::userDataDirectory() + "/profile.sqlite"; }

bool KeyValueStore::open(const std::string& path) {
    close();
    Impl& impl = *m_impl;
    if (path.empty()) {
        logError("KeyValueStore: no file given; values are kept in memory only");
        return false;
    }
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code error;
        fs::create_directories(parent, error);
        if (error) {
            logError("KeyValueStore: cannot create \"%s\" (%s); values are kept in memory only",
                     parent.string().c_str(), error.message().c_str());
            return false;
        }
    }
    impl.path = path;
    OpenResult result = impl.openDatabase(path);
    if (result == OpenResult::NotAStore) {
        std::string reason = impl.lastError;
        std::string movedTo = moveAside(path);
        if (movedTo.empty()) {
            logError(
                "KeyValueStore: \"%s\" is not a readable store (%s) and cannot be moved aside; "
                "values are kept in memory only",
                path.c_str(), reason.c_str());
            impl.path.clear();
            return false;
        }
        logError(
            "KeyValueStore: \"%s\" is not a readable store (%s); kept it as \"%s\" and started a fresh one",
            path.c_str(), reason.c_str(), movedTo.c_str());
        result = impl.openDatabase(path);
    }
    if (result != OpenResult::Ok) {
        logError("KeyValueStore: cannot use \"%s\" (%s); values are kept in memory only", path.c_str(),
                 impl.lastError.c_str());
        impl.path.clear();
        impl.values.clear();
        return false;
    }
    return true;
}

void KeyValueStore::close() {
    Impl& impl = *m_impl;
    if (impl.db) flush();
    impl.closeDatabase();
    impl.path.clear();
    impl.values.clear();
    impl.dirty.clear();
}

bool KeyValueStore::isOpen() const { return m_impl->db != nullptr; }

const std::string& KeyValueStore::getPath() const { return m_impl->path; }

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    auto found = m_impl->values.find(key);
    return found == m_impl->values.end() ? defaultValue : found->second != 0;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    auto found = m_impl->values.find(key);
    return found == m_impl->values.end() ? defaultValue : found->second;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    setIntegerForKey(key, value ? 1 : 0);
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    Impl& impl = *m_impl;
    auto found = impl.values.find(key);
    // The profile saves every second; unchanged values need no transaction.
    if (found != impl.values.end() && found->second == value) return;
    impl.values[key] = value;
    impl.dirty[key] = value;
}

bool KeyValueStore::hasKey(const std::string& key) { return m_impl->values.count(key) != 0; }

void KeyValueStore::deleteValueForKey(const std::string& key) {
    Impl& impl = *m_impl;
    if (impl.values.erase(key) == 0) return;
    impl.dirty[key] = std::nullopt;
}

bool KeyValueStore::flush() {
    Impl& impl = *m_impl;
    if (!impl.db) {
        impl.dirty.clear();  // in memory: nothing to write
        return true;
    }
    if (impl.dirty.empty()) return true;
    if (!impl.writeDirty()) {
        // The changes stay pending, so the next flush tries them again.
        logError("KeyValueStore: flush to \"%s\" failed (%s)", impl.path.c_str(), impl.lastError.c_str());
        return false;
    }
    impl.dirty.clear();
    return true;
}

}  // namespace platform
