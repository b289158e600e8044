"""Collects every asset a generator makes, writes the files and describes them
for the inventory (assets/inventory.json and the table in assets/README.md).
"""

import os

UI_SCALE = 4      # one art pixel of a screen piece = 4 pixels of the 1920x1080 canvas
WORLD_SCALE = 2   # one art pixel of a field sprite = 2 world units


class Registry:
    def __init__(self):
        self.entries = []     # dicts, in the order the generators made them
        self.images = {}      # engine path -> canvas.Image
        self.sounds = {}      # engine path -> wav bytes
        self.groups = []      # (group title, [engine paths]) for the gallery

    def _group(self, group, path):
        for title, paths in self.groups:
            if title == group:
                paths.append(path)
                return
        self.groups.append((group, [path]))

    def image(self, path, img, use, group, ui=False, **extra):
        assert path not in self.images, path
        e = {"path": path, "kind": "image", "file": path + ".png",
             "width": img.w, "height": img.h, "use": use}
        if ui == "icon":
            pass                  # app icons are shown by the system at their own size
        elif ui:
            e["screen_size"] = [img.w * UI_SCALE, img.h * UI_SCALE]
        else:
            e["world_size"] = [img.w * WORLD_SCALE, img.h * WORLD_SCALE]
        e.update(extra)
        self.entries.append(e)
        self.images[path] = img
        self._group(group, path)
        return e

    def clip(self, path, frames, fps, loop, use, group, ui=False):
        """Frames are saved as path_0, path_1, ...; the clip itself is listed once
        and each frame names its clip."""
        n = len(frames)
        self.entries.append({"path": path, "kind": "clip", "frames": n, "fps": fps,
                             "loop": loop, "frame_paths": ["%s_%d" % (path, i) for i in range(n)],
                             "width": frames[0].w, "height": frames[0].h, "use": use})
        for i, f in enumerate(frames):
            self.image("%s_%d" % (path, i), f, use, group, ui=ui, clip=path, frame=i)

    def sound(self, path, data, use, duration, loop=False):
        self.entries.append({"path": path, "kind": "sound", "file": path + ".wav",
                             "seconds": round(duration, 3), "loop": loop, "use": use})
        self.sounds[path] = data

    def font(self, path, file, use, licence, covers):
        self.entries.append({"path": path, "kind": "font", "file": file, "use": use,
                             "licence": licence, "covers": covers})

    def write(self, assets_dir):
        for path, img in self.images.items():
            _write(os.path.join(assets_dir, path + ".png"), img.png_bytes())
        for path, data in self.sounds.items():
            _write(os.path.join(assets_dir, path + ".wav"), data)


def _write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
