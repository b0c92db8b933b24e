// The resource collection is registered by the object files that qt_add_resources adds;
// this file only gives the library a translation unit of its own.
