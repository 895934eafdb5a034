// A small static HTTP server for the player tests, bound to 127.0.0.1 on a random port.
// It serves the test page, the self-hosted Ruffle build and the files the tests register
// explicitly (movies, images): nothing else on the disk is reachable through it.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".mjs": "text/javascript",
  ".wasm": "application/wasm",
  ".map": "application/json",
  ".swf": "application/x-shockwave-flash",
  ".jpg": "image/jpeg",
  ".png": "image/png",
  ".mp3": "audio/mpeg",
};

function contentType(file) {
  return TYPES[path.extname(file).toLowerCase()] || "application/octet-stream";
}

export class StaticServer {
  constructor() {
    this.pages = new Map(); // url path -> html text
    this.files = new Map(); // decoded url path -> absolute file path
    this.fileFolders = new Map(); // absolute folder -> url folder ("/f0")
    this.folders = new Map(); // url prefix ("/ruffle/") -> absolute folder
    this.server = null;
    this.origin = "";
  }

  addPage(urlPath, html) {
    this.pages.set(urlPath, html);
  }

  addFolder(prefix, folder) {
    this.folders.set(prefix, path.resolve(folder));
  }

  // Makes one file reachable and returns its URL. Files of one folder share one URL
  // folder and keep their names, so a movie that loads a neighbour by relative name
  // (a sound movie, say) finds it once the neighbour is registered too.
  addFile(file) {
    const abs = path.resolve(file);
    const dir = path.dirname(abs);
    if (!this.fileFolders.has(dir)) this.fileFolders.set(dir, "/f" + this.fileFolders.size);
    const urlPath = this.fileFolders.get(dir) + "/" + path.basename(abs);
    this.files.set(urlPath, abs);
    return this.origin + this.fileFolders.get(dir) + "/" + encodeURIComponent(path.basename(abs));
  }

  resolve(urlPath) {
    if (this.files.has(urlPath)) return this.files.get(urlPath);
    for (const [prefix, folder] of this.folders) {
      if (!urlPath.startsWith(prefix)) continue;
      const inside = path.resolve(folder, "." + urlPath.slice(prefix.length - 1));
      if (inside === folder || inside.startsWith(folder + path.sep)) return inside;
    }
    return null;
  }

  handle(req, res) {
    let urlPath;
    try {
      urlPath = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (this.pages.has(urlPath)) {
      res.writeHead(200, { "Content-Type": TYPES[".html"], "Cache-Control": "no-store" });
      res.end(this.pages.get(urlPath));
      return;
    }
    if (urlPath === "/favicon.ico") {
      res.writeHead(204).end();
      return;
    }
    const file = this.resolve(urlPath);
    if (!file) {
      res.writeHead(404).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { "Content-Type": contentType(file), "Cache-Control": "no-store" });
      res.end(data);
    });
  }

  async start() {
    this.server = http.createServer((req, res) => this.handle(req, res));
    await new Promise((resolve, reject) => {
      this.server.once("error", reject);
      this.server.listen(0, "127.0.0.1", resolve);
    });
    this.origin = `http://127.0.0.1:${this.server.address().port}`;
    return this.origin;
  }

  async stop() {
    if (!this.server) return;
    this.server.closeAllConnections();
    await new Promise((resolve) => this.server.close(resolve));
    this.server = null;
  }
}
