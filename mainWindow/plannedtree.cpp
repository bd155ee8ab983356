/*
 * Plans file operations on a model of the file tree before any of them runs. Each name met becomes
 * a node under its folder. Under a folder that still mirrors the disk, a new node takes its kind
 * from lstat when it is first met. Names are interned once into one byte array. Two
 * open-addressing tables map a name to its id and a pair of folder and name id to its node.
 * putFile, makeFolder, remove and rename check each step against the planned kinds and then change
 * the model. All growth is weighed against a memory budget first.
 */
#include "plannedtree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <limits>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

// Marks a name that is not interned.
constexpr quint32 NoPart = ~quint32(0);
// Kept a power of two so that masking a hash with size minus 1 picks a slot. Every doubling keeps
// this true.
constexpr size_t FirstCapacity = 1024; // table of each table; a power of two

// Names come from archives, whose order also fixes the ids of folders and name parts: every hash is keyed anew in each
// process, so that no archive can be made of names that crowd one stretch of a table.
quint64 key()
{
    // Drawn once per process and then fixed. Every table hashes alike, and a grown table can
    // rehash its entries to new slots.
    static const quint64 key = QRandomGenerator::system()->generate64();
    return key;
}

quint64 keyedStep(quint64 hash, quint64 word)
{
    return PlannedTree::mix(hash ^ word) + key();
}

size_t hashOf(PlannedTree::Node folder, quint32 part)
{
    // The folder fills the high half and the name id the low half, so each pair becomes one
    // distinct 64-bit word.
    return size_t(PlannedTree::mix(keyedStep(key() ^ 8, (quint64(folder) << 32) | part)));
}

size_t hashOf(const char *part, int length)
{
    // The length goes into the seed, so names that differ only by trailing zero bytes hash apart.
    // The last word is padded with zeros: 11 bytes give one full word and one word of 3 bytes.
    quint64 hash = key() ^ quint64(length);
    for (int at = 0; at < length; at += 8) {
        quint64 word = 0;
        std::memcpy(&word, part + at, size_t(std::min(8, length - at)));
        hash = keyedStep(hash, word);
    }
    return size_t(PlannedTree::mix(hash));
}

// setBudget sets this and each tree copies it when it is built, so a change reaches only trees
// built afterwards.
size_t defaultBudget = PlannedTree::DefaultBudget;

// Whether a table of this size should grow before it takes one more entry.
bool full(size_t count, size_t size)
{
    // The load limit is 70%. A table of 1024 slots holds up to 716 entries, and taking a 717th
    // grows it first, since 717 × 10 = 7170 exceeds 1024 × 7 = 7168.
    return (count + 1) * 10 > size * 7;
}

} // namespace

quint64 PlannedTree::mix(quint64 x)
{
    // Alternating shifts and multiplications spread every input bit over the whole word, so the
    // low bits kept by a mask still depend on the high input bits.
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

PlannedTree::PlannedTree(Source source)
    : m_children(FirstCapacity, 0)
    , m_partSlots(FirstCapacity, 0)
    , m_budget(defaultBudget)
{
    m_nodes.reserve(FirstCapacity);
    // Node 0 is Root: it has no parent and no name, and it is a folder that mirrors the disk only
    // for a Disk source.
    m_nodes.push_back({ NoNode, NoPart, Kind::Folder, source == Disk, 0 });
    // Moves m_archive to at least 1, so a stamp of 0 can mean that a node has no own file.
    beginArchive();
}

void PlannedTree::setBudget(size_t bytes)
{
    defaultBudget = bytes;
}

size_t PlannedTree::budget()
{
    return defaultBudget;
}

size_t PlannedTree::held() const
{
    // Counts reserved capacity rather than used size, because capacity is what the containers
    // hold, plus m_others.
    return m_nodes.capacity() * sizeof(Entry)
        + (m_children.size() + m_partSlots.size() + m_partEnds.capacity()) * sizeof(quint32)
        + size_t(m_parts.capacity()) + m_others;
}

size_t PlannedTree::available() const
{
    const size_t used = held();
    // Gives 0 once the tree is exhausted or the budget is reached, so the subtraction never wraps
    // below zero.
    return m_exhausted || used >= m_budget ? 0 : m_budget - used;
}

bool PlannedTree::fits(size_t after, QString *problem)
{
    // Exhaustion sticks. Once one growth would pass the budget, every later call fails too, even
    // one that asks for nothing.
    m_exhausted = m_exhausted || held() + after > m_budget;
    if (m_exhausted && problem)
        *problem = QStringLiteral("too many names to judge within %1 MiB").arg(m_budget >> 20);
    return !m_exhausted;
}

bool PlannedTree::roomForName(int length, QString *problem)
{
    // fits(0) only restates the stored failure and fills problem.
    if (m_exhausted)
        return fits(0, problem);
    // Every table that one more name could outgrow is checked here before child touches any of
    // them. Each growth is counted against the budget first.
    if (m_nodes.size() == m_nodes.capacity()) {
        if (!fits(m_nodes.capacity() * 2 * sizeof(Entry), problem))
            return false;
        m_nodes.reserve(m_nodes.capacity() * 2);
    }
    if (m_partEnds.size() == m_partEnds.capacity()) {
        // m_partEnds starts empty, so its first growth reserves 1024 entries at once.
        const size_t capacity = std::max<size_t>(FirstCapacity, m_partEnds.capacity() * 2);
        if (!fits(capacity * sizeof(quint32), problem))
            return false;
        m_partEnds.reserve(capacity);
    }
    if (size_t(m_parts.size()) + size_t(length) > size_t(m_parts.capacity())) {
        // Takes twice the old capacity, or exactly enough when the name is larger. For example,
        // 1000 bytes held in a capacity of 1024 plus a 3000-byte name reserves 4000.
        const size_t capacity = std::max<size_t>(size_t(m_parts.size() + length), size_t(m_parts.capacity()) * 2);
        // QByteArray sizes are int, so a total past the largest int is refused.
        if (capacity > size_t(std::numeric_limits<int>::max()) || !fits(capacity, problem))
            return false;
        m_parts.reserve(int(capacity));
    }
    if (full(m_partEnds.size(), m_partSlots.size())) {
        if (!fits(m_partSlots.size() * 2 * sizeof(quint32), problem))
            return false;
        growParts();
    }
    if (full(m_childCount, m_children.size())) {
        if (!fits(m_children.size() * 2 * sizeof(quint32), problem))
            return false;
        growChildren();
    }
    return true;
}

void PlannedTree::beginArchive()
{
    // Stamps tell archives apart. When the counter wraps to 0, all stamps are cleared and counting
    // restarts at 1, so an old stamp never equals the current one.
    if (++m_archive == 0) {
        for (Entry &entry : m_nodes)
            entry.archive = 0;
        m_archive = 1;
    }
}

void PlannedTree::setOwnFile(Node node, bool own)
{
    // A node holds its own file in the current archive when its stamp equals m_archive. A stamp of
    // 0 means it holds none.
    m_nodes[node].archive = own ? m_archive : 0;
}

bool PlannedTree::samePart(quint32 part, const char *bytes, int length) const
{
    // Name ids index m_partEnds. Name n runs from the end of name n−1 (or 0) to its own end: with
    // ends {3, 8}, name 1 is bytes 3 to 7.
    const quint32 start = part == 0 ? 0 : m_partEnds[part - 1];
    return m_partEnds[part] - start == quint32(length)
        && std::memcmp(m_parts.constData() + start, bytes, size_t(length)) == 0;
}

quint32 PlannedTree::findPart(const char *part, int length) const
{
    const size_t mask = m_partSlots.size() - 1;
    // Probes linearly from the hashed slot. The load limit keeps empty slots, so an absent name
    // stops at one. Slots hold id + 1, so 0 marks an empty slot.
    for (size_t i = hashOf(part, length) & mask;; i = (i + 1) & mask) {
        const quint32 slot = m_partSlots[i];
        if (slot == 0)
            return NoPart;
        if (samePart(slot - 1, part, length))
            return slot - 1;
    }
}

quint32 PlannedTree::intern(const char *part, int length)
{
    const quint32 found = findPart(part, length);
    if (found != NoPart)
        return found;
    // Needed when intern runs without roomForName first, as it does from rename and
    // replaceWithNothing.
    if (full(m_partEnds.size(), m_partSlots.size()))
        growParts();
    const size_t mask = m_partSlots.size() - 1;
    size_t i = hashOf(part, length) & mask;
    while (m_partSlots[i] != 0)
        i = (i + 1) & mask;
    // The bytes are appended and their new end recorded, so the id is the index of that end.
    m_parts.append(part, length);
    m_partEnds.push_back(quint32(m_parts.size()));
    const quint32 id = quint32(m_partEnds.size() - 1);
    m_partSlots[i] = id + 1;
    return id;
}

quint32 PlannedTree::childSlotIndex(Node folder, quint32 part) const
{
    const size_t mask = m_children.size() - 1;
    // Returns either the slot of the pair or the empty slot where the pair would go, so callers
    // can both look up and insert.
    for (size_t i = hashOf(folder, part) & mask;; i = (i + 1) & mask) {
        const quint32 slot = m_children[i];
        if (slot == 0)
            return quint32(i);
        const Entry &node = m_nodes[slot - 1];
        if (node.parent == folder && node.part == part)
            return quint32(i);
    }
}

void PlannedTree::growParts()
{
    // Every name is reinserted by its bytes in id order, with the ends used as offsets.
    std::vector<quint32> table(m_partSlots.size() * 2, 0);
    const size_t mask = table.size() - 1;
    quint32 start = 0;
    for (quint32 id = 0; id < m_partEnds.size(); ++id) {
        size_t i = hashOf(m_parts.constData() + start, int(m_partEnds[id] - start)) & mask;
        while (table[i] != 0)
            i = (i + 1) & mask;
        table[i] = id + 1;
        start = m_partEnds[id];
    }
    m_partSlots.swap(table);
}

void PlannedTree::growChildren()
{
    std::vector<quint32> table(m_children.size() * 2, 0);
    const size_t mask = table.size() - 1;
    // Each entry keeps its node but may move to another slot, because the slot depends on the size
    // mask.
    for (const quint32 slot : m_children) {
        if (slot == 0)
            continue;
        const Entry &node = m_nodes[slot - 1];
        size_t i = hashOf(node.parent, node.part) & mask;
        while (table[i] != 0)
            i = (i + 1) & mask;
        table[i] = slot;
    }
    m_children.swap(table);
}

quint32 &PlannedTree::childSlot(Node folder, quint32 part)
{
    if (full(m_childCount, m_children.size()))
        growChildren();
    // The reference points into m_children and stays valid only until the table grows, so callers
    // fill it before the next insertion.
    return m_children[childSlotIndex(folder, part)];
}

PlannedTree::Node PlannedTree::newNode(Node folder, quint32 part, Kind kind, bool diskBelow)
{
    m_nodes.push_back({ folder, part, kind, diskBelow, 0 });
    return Node(m_nodes.size() - 1);
}

PlannedTree::Node PlannedTree::child(Node folder, const char *part, int length, QString *problem)
{
    if (!roomForName(length, problem))
        return NoNode;
    const quint32 id = intern(part, length);
    quint32 &slot = childSlot(folder, id);
    if (slot != 0)
        return slot - 1;
    Kind kind = Kind::None;
    // Only a folder that still mirrors the disk asks the disk. Below a planned folder, a new name
    // starts as None.
    if (m_nodes[folder].diskBelow) {
        // Root's disk path is empty, so a child of Root reads as "/name".
        const QByteArray path = diskPath(folder) + '/' + QByteArray::fromRawData(part, length);
        struct stat info = {};
        // lstat does not follow links, so a link is seen as a link and not as what it points to.
        if (::lstat(path.constData(), &info) == 0) {
            kind = S_ISDIR(info.st_mode) ? Kind::Folder
                : S_ISREG(info.st_mode)  ? Kind::File
                : S_ISLNK(info.st_mode)  ? Kind::Link
                                         : Kind::Other;
        } else if (errno != ENOENT) {
            *problem = QStringLiteral("cannot look at \"%1\": %2")
                           .arg(QString::fromUtf8(path), QString::fromLocal8Bit(std::strerror(errno)));
            return NoNode;
        }
    }
    // A new node mirrors the disk below it only when the disk shows a folder there.
    const Node node = newNode(folder, id, kind, kind == Kind::Folder);
    slot = node + 1;
    ++m_childCount;
    return node;
}

PlannedTree::Node PlannedTree::find(Node folder, const char *part, int length) const
{
    // A read-only lookup: an unseen name is no node, and nothing is interned or asked of the disk.
    const quint32 id = findPart(part, length);
    if (id == NoPart)
        return NoNode;
    const quint32 slot = m_children[childSlotIndex(folder, id)];
    return slot == 0 ? NoNode : slot - 1;
}

PlannedTree::Node PlannedTree::folder(const QByteArray &path, QString *problem)
{
    Node node = Root;
    for (const QByteArray &part : path.split('/')) {
        // Empty parts from leading, doubled or trailing slashes are skipped, so "/a//b/" walks a
        // and then b.
        if (part.isEmpty())
            continue;
        node = child(node, part.constData(), part.size(), problem);
        if (node == NoNode)
            return NoNode;
        // Each step must be a folder, either planned or found on disk. A link does not count as a
        // folder.
        if (kind(node) != Kind::Folder) {
            *problem = QStringLiteral("no folder ") + QString::fromUtf8(path);
            return NoNode;
        }
    }
    return node;
}

void PlannedTree::setKind(Node node, Kind kind)
{
    Entry &entry = m_nodes[node];
    // A node keeps reading the disk only while it stays the folder it was. Any change ends that
    // for good, including one that turns None back into a folder.
    entry.diskBelow = entry.diskBelow && entry.kind == Kind::Folder && kind == Kind::Folder;
    entry.kind = kind;
}

QByteArray PlannedTree::diskPath(Node node) const
{
    // A one-entry cache of the last path built. Setting m_pathNode to NoNode clears it whenever
    // names or parents change.
    if (node == m_pathNode)
        return m_path;
    std::vector<Node> chain;
    QByteArray path;
    // Climbs to Root or to the nearest node with a recorded origin. That node's recorded disk path
    // replaces the rest of the path.
    for (Node n = node; n != Root; n = m_nodes[n].parent) {
        const auto origin = m_origins.find(n);
        if (origin != m_origins.end()) {
            path = origin->second;
            break;
        }
        chain.push_back(n);
    }
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        const quint32 part = m_nodes[*it].part;
        const quint32 start = part == 0 ? 0 : m_partEnds[part - 1];
        path += '/';
        path.append(m_parts.constData() + start, int(m_partEnds[part] - start));
    }
    m_pathNode = node;
    m_path = path;
    return path;
}

bool PlannedTree::locate(const QString &path, Node *folder, QByteArray *name, QString *problem)
{
    // cleanPath resolves "." and ".." as text. canonicalFilePath also resolves links and is empty
    // when the parent folder is missing on disk, so the parent must exist now even when the plan
    // makes it.
    const QFileInfo info(QDir::cleanPath(path));
    const QString canonical = QFileInfo(info.absolutePath()).canonicalFilePath();
    *name = QFile::encodeName(info.fileName());
    if (name->isEmpty() || *name == "." || *name == "..") {
        *problem = QStringLiteral("no name in ") + path;
        return false;
    }
    if (canonical.isEmpty()) {
        *problem = QStringLiteral("no folder ") + info.absolutePath();
        return false;
    }
    *folder = this->folder(QFile::encodeName(canonical), problem);
    return *folder != NoNode;
}

PlannedTree::Node PlannedTree::replaceWithNothing(Node folder, const QByteArray &name)
{
    // The old node stays in m_nodes but is unlinked. A fresh None node takes its slot, so a later
    // name there starts from nothing rather than from the disk.
    const quint32 id = intern(name.constData(), name.size());
    quint32 &slot = childSlot(folder, id);
    // Counted only when the slot was empty, because a replaced entry does not add one.
    if (slot == 0)
        ++m_childCount;
    const Node node = newNode(folder, id, Kind::None, false);
    slot = node + 1;
    m_pathNode = NoNode;
    return node;
}

PlannedTree::Node PlannedTree::nodeAt(const QString &path, QString *problem)
{
    Node folder = NoNode;
    QByteArray name;
    if (!locate(path, &folder, &name, problem))
        return NoNode;
    return child(folder, name.constData(), name.size(), problem);
}

namespace {

bool clash(QString *problem, const QString &path, PlannedTree::Kind kind)
{
    // A folder clash reads "a folder stands at /x/y", and None reads "nothing stands at /x/y".
    const QLatin1String what(PlannedTree::kindName(kind));
    *problem = (kind == PlannedTree::Kind::None ? QString(what) : QStringLiteral("a ") + what)
        + QStringLiteral(" stands at ") + path;
    return false;
}

} // namespace

const char *PlannedTree::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Folder:
        return "folder";
    case Kind::File:
        return "file";
    case Kind::Link:
        return "link";
    case Kind::Other:
        return "special file";
    case Kind::None:
        break;
    }
    return "nothing";
}

bool PlannedTree::kindAt(const QString &path, Kind *kind, QString *problem)
{
    const Node node = nodeAt(path, problem);
    if (node == NoNode)
        return false;
    *kind = this->kind(node);
    return true;
}

bool PlannedTree::putFile(const QString &path, QString *problem)
{
    const Node node = nodeAt(path, problem);
    if (node == NoNode)
        return false;
    const Kind existing = kind(node);
    // A file may replace a file, a link or nothing. A folder or a special file blocks it.
    if (existing == Kind::Folder || existing == Kind::Other)
        return clash(problem, path, existing);
    setKind(node, Kind::File);
    return true;
}

bool PlannedTree::makeFolder(const QString &path, QString *problem)
{
    const Node node = nodeAt(path, problem);
    if (node == NoNode)
        return false;
    const Kind existing = kind(node);
    // Making a folder that already exists succeeds and changes nothing. Anything else there
    // clashes.
    if (existing == Kind::None)
        setKind(node, Kind::Folder);
    return existing == Kind::None || existing == Kind::Folder || clash(problem, path, existing);
}

bool PlannedTree::remove(const QString &path, QString *problem)
{
    Node folder = NoNode;
    QByteArray name;
    if (!locate(path, &folder, &name, problem))
        return false;
    // Removing where nothing stands also succeeds, and the place stays empty.
    replaceWithNothing(folder, name);
    return true;
}

bool PlannedTree::rename(const QString &from, const QString &to, QString *problem)
{
    Node fromFolder = NoNode;
    Node toFolder = NoNode;
    QByteArray fromName;
    QByteArray toName;
    if (!locate(from, &fromFolder, &fromName, problem) || !locate(to, &toFolder, &toName, problem))
        return false;
    const Node moved = child(fromFolder, fromName.constData(), fromName.size(), problem);
    if (moved == NoNode)
        return false;
    if (kind(moved) == Kind::None)
        return clash(problem, from, Kind::None);
    // A rename onto the same path does nothing once the source is known to exist.
    if (fromFolder == toFolder && fromName == toName)
        return true;
    const Node target = child(toFolder, toName.constData(), toName.size(), problem);
    if (target == NoNode)
        return false;
    const Kind existing = kind(target);
    // A folder or special file at the target always blocks. A file, link or nothing may be
    // replaced, but a moved folder may only go where nothing stands.
    if (existing == Kind::Folder || existing == Kind::Other || (existing != Kind::None && kind(moved) == Kind::Folder))
        return clash(problem, to, existing);
    // What the disk holds below it stays where it was until the step runs.
    if (m_nodes[moved].diskBelow)
        m_origins[moved] = diskPath(moved);
    // The source place becomes nothing before the moved node is linked under the target.
    replaceWithNothing(fromFolder, fromName);
    const quint32 id = intern(toName.constData(), toName.size());
    quint32 &slot = childSlot(toFolder, id);
    if (slot == 0)
        ++m_childCount;
    // The target slot now points at the moved node, and any node that stood there is left
    // unlinked.
    slot = moved + 1;
    m_nodes[moved].parent = toFolder;
    m_nodes[moved].part = id;
    // The cache is cleared because every path below the moved node has changed.
    m_pathNode = NoNode;
    return true;
}
