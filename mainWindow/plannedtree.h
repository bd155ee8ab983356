#ifndef PLANNEDTREE_H
#define PLANNEDTREE_H

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <map>
#include <vector>

// The file tree as changes that are planned but not made yet will leave it: what the disk holds, looked up once per
// name and never through a link, overlaid with the changes entered so far (files put, folders made, entries removed or
// renamed, and what archives unpack, which TarArchive enters). Each name part is kept once, and each name met is a
// small node. Everything a tree holds (its nodes, name parts and tables, and what TarArchive keeps for each entry it
// judges against it) counts against one memory budget: a name that would need more is refused with a reason, never
// an allocation that fails. The tables are hashed with a key drawn anew in each process, so that no archive can be
// made of names that crowd one stretch of them.
class PlannedTree
{
public:
    enum class Kind : quint8 { None, Folder, File, Link, Other };
    using Node = quint32;
    static constexpr Node Root = 0; // "/"
    static constexpr Node NoNode = ~Node(0);

    // The memory budget of a tree, well under the device's 512 MB.
    static constexpr size_t DefaultBudget = size_t(128) << 20;

    // What stands where no change was entered: the disk, or nothing at all (an empty root folder).
    enum Source { Disk, Nothing };
    explicit PlannedTree(Source source = Disk);

    // The mixing step of the tables' hashes.
    static quint64 mix(quint64 x);

    // The budget of the trees made from now on (tests set a smaller one).
    static void setBudget(size_t bytes);
    static size_t budget();
    // This tree's budget, and what it has left of it.
    size_t budgetOfTree() const { return m_budget; }
    size_t available() const;
    // Whether bytes more fit the budget now (while they are not taken); false, with the reason, otherwise (and nothing
    // more is taken then).
    bool hasRoom(size_t bytes, QString *problem) { return fits(bytes, problem); }

    // The files of the archive being judged: only they may be the targets of its hard links. A new judgement starts
    // with none.
    void beginArchive();
    void setOwnFile(Node node, bool own);
    bool isOwnFile(Node node) const { return m_nodes[node].archive == m_archive; }

    // Makes room in list (which lives as long as the tree's judgements) for one more element, its growth counted in
    // the budget; false, with the reason, when it would not fit.
    template <typename T> bool roomForOne(std::vector<T> &list, QString *problem)
    {
        if (list.size() < list.capacity())
            return true;
        const size_t before = list.capacity() * sizeof(T);
        const size_t after = std::max<size_t>(64, list.capacity() * 2) * sizeof(T);
        if (!fits(after, problem))
            return false;
        list.reserve(after / sizeof(T));
        m_others += after - before;
        return true;
    }

    // The node of the name part in folder (a node of kind Folder), made on first use as the disk shows it when the
    // folder's disk content still counts, else as nothing. NoNode, with the reason, when the disk cannot be read or
    // the budget would be passed (then no later name is taken either).
    Node child(Node folder, const char *part, int length, QString *problem);
    // The node of the name part in folder when it was met before, else NoNode.
    Node find(Node folder, const char *part, int length) const;
    // The node of an absolute path without links, every part of it a folder; NoNode, with the reason, otherwise.
    Node folder(const QByteArray &path, QString *problem);

    Kind kind(Node node) const { return m_nodes[node].kind; }
    // The kind as a message names it ("folder", "file", "link", "special file", "nothing").
    static const char *kindName(Kind kind);
    // Enters what a change puts at node: a folder over a folder keeps the disk content below it, anything else hides
    // it.
    void setKind(Node node, Kind kind);
    Node parent(Node node) const { return m_nodes[node].parent; }
    // Where the node's disk content is looked up (where a rename took it from); empty for the root.
    QByteArray diskPath(Node node) const;
    size_t size() const { return m_nodes.size(); }

    // The changes of an update step, by absolute path, never through a link at path. Each is false, with the reason,
    // when the step would fail: the folder of path is no folder on disk or in the plan, or the change clashes with
    // what stands there; a refused change enters nothing.
    bool kindAt(const QString &path, Kind *kind, QString *problem);
    // A file written or renamed over path: over nothing, a file or a link (the link itself is replaced).
    bool putFile(const QString &path, QString *problem);
    // A folder made at path unless a folder stands there.
    bool makeFolder(const QString &path, QString *problem);
    // Whatever stands at path goes, a folder with everything below it.
    bool remove(const QString &path, QString *problem);
    // What stands at from moves to to: a folder onto nothing, anything else onto nothing, a file or a link.
    bool rename(const QString &from, const QString &to, QString *problem);

private:
    struct Entry
    {
        quint32 parent;
        quint32 part;
        Kind kind;
        bool diskBelow; // names below not met yet are looked up on disk
        quint16 archive; // the judgement whose archive put a regular file there
    };

    // The bytes the tree holds now.
    size_t held() const;
    // Whether after bytes more may be taken (while what they replace is still held); once they may not, nothing more
    // is taken.
    bool fits(size_t after, QString *problem);
    // Grows what a new name needs, within the budget.
    bool roomForName(int length, QString *problem);
    void growParts();

    quint32 intern(const char *part, int length);
    quint32 findPart(const char *part, int length) const;
    bool samePart(quint32 part, const char *bytes, int length) const;
    // The slot of the child table holding (folder, part), or the free slot where it belongs.
    quint32 &childSlot(Node folder, quint32 part);
    quint32 childSlotIndex(Node folder, quint32 part) const;
    void growChildren();
    Node newNode(Node folder, quint32 part, Kind kind, bool diskBelow);
    // The folder node and the last part of an absolute path whose folder stands on disk and in the plan; false, with
    // the reason, when it does not.
    bool locate(const QString &path, Node *folder, QByteArray *name, QString *problem);
    // The node of an absolute path whose folder stands on disk and in the plan; NoNode, with the reason, when it does
    // not or cannot be read.
    Node nodeAt(const QString &path, QString *problem);
    // A new empty node in place of whatever the name held; the old one stays unreachable.
    Node replaceWithNothing(Node folder, const QByteArray &name);

    std::vector<Entry> m_nodes;
    std::vector<quint32> m_children; // open addressing: node + 1, 0 free
    size_t m_childCount = 0;
    QByteArray m_parts; // every name part once, one after another
    std::vector<quint32> m_partEnds;
    std::vector<quint32> m_partSlots; // open addressing: part + 1, 0 free
    std::map<Node, QByteArray> m_origins; // renamed nodes: their disk path
    mutable Node m_pathNode = NoNode; // the last node diskPath() was asked for
    mutable QByteArray m_path;
    size_t m_budget;
    size_t m_others = 0; // what roomForOne() gave others
    bool m_exhausted = false;
    quint16 m_archive = 0;
};

#endif // PLANNEDTREE_H
