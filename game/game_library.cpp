// The game library's anchor translation unit.
namespace corvane {
int GameLibraryVersion() { return 1; }
}  // namespace corvane
