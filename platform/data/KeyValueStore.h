#pragma once
// Values kept between runs: bool and int by key, with a default for absent keys.
//
// SQLite in WAL mode with prepared statements. Sets are kept in memory and written by
// flush() in one transaction, so a crash or kill leaves either the previous or the new
// state, never half of it. A file that is not a readable store is moved aside (renamed to
// "<file>.corrupt-<n>", kept, with its write-ahead log) and a fresh store is started, with a
// log line; so is a store whose main file is empty or missing while its write-ahead log
// holds data, or whose log's header is damaged, since SQLite would discard that log.
// Without open() the store works in memory only (nothing is kept).
#include <memory>
#include <string>

namespace platform {

class KeyValueStore final {
public:
    static KeyValueStore& getInstance();
    // Opens (or creates) the store file; the directory is created when missing.
    // Flushes and closes a store already open. Returns false when no file could be used
    // (getOpenError() says why); the store then works in memory. A file that cannot be
    // written (read-only), or that another process has open (an exclusive lock on
    // "<file>.lock" for as long as the store is open), is not used.
    bool open(const std::string& path);
    const std::string& getOpenError() const;
    // Flushes first; false when changes could not be written (they are lost now).
    bool close();
    bool isOpen() const;
    const std::string& getPath() const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);
    // Writes every change since the last flush in one durable transaction. On failure (a
    // full disk) the changes stay pending for the next flush; the first failure in a row is
    // logged.
    bool flush();
    // Changes a flush has not yet written to the open file.
    bool hasUnsavedChanges() const;

private:
    KeyValueStore();
    ~KeyValueStore();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
