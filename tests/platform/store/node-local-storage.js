// A page's localStorage for the test programs under node, which has none: items in memory, with
// the Storage interface the browser gives. Setting refuseWrites to an exception's name makes
// setItem throw it, as a browser does when the page's quota is full.
if (typeof globalThis.localStorage === "undefined") {
  globalThis.localStorage = (function () {
    var items = new Map();
    var storage = {
      refuseWrites: "",
      getItem: function (key) {
        key = String(key);
        return items.has(key) ? items.get(key) : null;
      },
      setItem: function (key, value) {
        if (storage.refuseWrites) {
          var e = new Error("the test refuses writes");
          e.name = storage.refuseWrites;
          throw e;
        }
        items.set(String(key), String(value));
      },
      removeItem: function (key) { items.delete(String(key)); },
      clear: function () { items.clear(); },
      key: function (i) {
        var keys = Array.from(items.keys());
        return i < keys.length ? keys[i] : null;
      },
    };
    Object.defineProperty(storage, "length", { get: function () { return items.size; } });
    return storage;
  })();
}
