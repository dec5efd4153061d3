"""Readers of the sources the generator reads, one module a source.
"""

from __future__ import annotations




