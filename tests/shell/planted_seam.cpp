// A seam of a name no check knows, built into a copy of the program: the symbol check must find it.
namespace zelk::user {
int pendingPaintCount() { return 0; }
}  // namespace zelk::user
