#!/usr/bin/env python3
"""Reads and sets the DOS attributes of entries on a stick, in two ways.

  stickattr.py ioctl get PATH            the FAT attribute ioctl on mounted entries
  stickattr.py ioctl set HEX PATH...
  stickattr.py exfat get IMAGE NAME      the attribute field of root entries of an
  stickattr.py exfat set IMAGE HEX NAME...  unmounted exFAT volume (image or device)

`ioctl get` prints the bits in hex, or the name of the error (ENOTTY on a
kernel whose exfat driver lacks the ioctls). The exfat commands read and write
the volume's own directory entries, so they tell from outside the driver what a
mounted kernel did; they know only the root folder, which is all a stick's
sweep touches.
"""
import errno
import fcntl
import os
import struct
import sys

FAT_IOCTL_GET_ATTRIBUTES = 0x80047210
FAT_IOCTL_SET_ATTRIBUTES = 0x40047211


def ioctl_get(path):
    fd = os.open(path, os.O_RDONLY | os.O_NOFOLLOW)
    try:
        buf = bytearray(4)
        fcntl.ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, buf)
        return struct.unpack("<I", buf)[0]
    finally:
        os.close(fd)


def ioctl_set(path, bits):
    fd = os.open(path, os.O_RDONLY | os.O_NOFOLLOW)
    try:
        fcntl.ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, struct.pack("<I", bits))
    finally:
        os.close(fd)


class ExfatRoot:
    """The root folder of an exFAT volume, read through its allocation table."""

    def __init__(self, path, writable=False):
        self.file = open(path, "r+b" if writable else "rb")
        boot = self.read(0, 512)
        if boot[3:11] != b"EXFAT   ":
            raise ValueError(f"{path}: not an exFAT volume")
        fat_offset, _, heap_offset, _, root_cluster = struct.unpack_from("<IIIII", boot, 80)
        self.sector = 1 << boot[108]
        self.cluster = self.sector << boot[109]
        self.fat = fat_offset * self.sector
        self.heap = heap_offset * self.sector
        self.chain = []
        cluster = root_cluster
        while 2 <= cluster < 0xFFFFFFF7 and len(self.chain) < 4096:
            self.chain.append(cluster)
            cluster = struct.unpack("<I", self.read(self.fat + 4 * cluster, 4))[0]
        self.data = bytearray(b"".join(self.read(self.offset(i * self.cluster), self.cluster)
                                       for i in range(len(self.chain))))

    def read(self, offset, size):
        self.file.seek(offset)
        return self.file.read(size)

    def offset(self, position):
        """Where a byte of the folder lies on the volume."""
        return self.heap + (self.chain[position // self.cluster] - 2) * self.cluster + \
            position % self.cluster

    def entries(self):
        """(name, position of the file entry, number of entries in its set)."""
        position = 0
        while position + 32 <= len(self.data):
            kind = self.data[position]
            if kind == 0:
                return
            if kind != 0x85:
                position += 32
                continue
            count = self.data[position + 1] + 1
            stream = position + 32
            length = self.data[stream + 3]
            raw = b"".join(self.data[stream + 32 * i + 2:stream + 32 * i + 32]
                           for i in range(1, count - 1))
            yield raw[:2 * length].decode("utf-16-le"), position, count
            position += 32 * count

    def find(self, name):
        for found, position, count in self.entries():
            if found == name:
                return position, count
        raise KeyError(name)

    def get(self, name):
        position, _ = self.find(name)
        return struct.unpack_from("<H", self.data, position + 4)[0]

    def set(self, name, bits):
        position, count = self.find(name)
        struct.pack_into("<H", self.data, position + 4, bits)
        checksum = 0
        for index in range(32 * count):
            if index in (2, 3):
                continue
            checksum = (((checksum >> 1) | ((checksum & 1) << 15)) + self.data[position + index]) \
                & 0xFFFF
        struct.pack_into("<H", self.data, position + 2, checksum)
        for index in range(0, 32 * count, 32):
            self.file.seek(self.offset(position + index))
            self.file.write(self.data[position + index:position + index + 32])
        self.file.flush()
        os.fsync(self.file.fileno())


def main(argv):
    try:
        if argv[1:3] == ["ioctl", "get"]:
            print(f"0x{ioctl_get(argv[3]):02x}")
        elif argv[1:3] == ["ioctl", "set"]:
            for path in argv[4:]:
                ioctl_set(path, int(argv[3], 16))
        elif argv[1:3] == ["exfat", "get"]:
            print(f"0x{ExfatRoot(argv[3]).get(argv[4]):02x}")
        elif argv[1:3] == ["exfat", "set"]:
            root = ExfatRoot(argv[3], writable=True)
            for name in argv[5:]:
                root.set(name, int(argv[4], 16))
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except OSError as error:
        print(errno.errorcode.get(error.errno, str(error)))
        return 1
    except (KeyError, ValueError) as error:
        print(f"not found: {error}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
