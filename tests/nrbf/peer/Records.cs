// The game's save records as the original code declared them: the class names, the member
// names, their types and their order are what BinaryFormatter writes into the save files.
// Compiled into an assembly named "Morvaneth", version 0.0.0.0.
using System;
using System.Collections.Generic;

[Serializable]
public class PrefGo {
    public int _scene;
    public int _spPointNamber;
    public bool _detalFree;
    public string _namPrefab;
    public bool _hendOfset;
    public float _svX;
    public float _svY;
    public float _svZ;

    public PrefGo(int scene, int point, bool free, string name) {
        _scene = scene; _spPointNamber = point; _detalFree = free; _namPrefab = name;
    }
    public PrefGo(int scene, int point, bool inHand, string name, bool handOffset) {
        _scene = scene; _spPointNamber = point; _detalFree = inHand; _namPrefab = name; _hendOfset = handOffset;
    }
    public PrefGo(int scene, bool freeHand, string name, float x, float y, float z) {
        _scene = scene; _detalFree = freeHand; _namPrefab = name; _svX = x; _svY = y; _svZ = z;
    }
}

[Serializable]
public class DoorZaglushka {
    public int _scene;
    public int _zaglushkanamber;
    public bool _zaglushkaDerevo;
    public int _doorId;
    public bool _doorOpen;

    public DoorZaglushka(int scene, int plug, bool opened, int unused) {
        _scene = scene; _zaglushkanamber = plug; _zaglushkaDerevo = opened;
    }
    public DoorZaglushka(int scene, int door, bool unlocked, string unused) {
        _scene = scene; _doorId = door; _doorOpen = unlocked;
    }
}

[Serializable]
public class PlayerSpaunPoint {
    public int _levelIndex;
    public float PlPonitX;
    public float PlPonitY;
    public float PlPonitZ;

    public PlayerSpaunPoint(int level, float x, float y, float z) {
        _levelIndex = level; PlPonitX = x; PlPonitY = y; PlPonitZ = z;
    }
}

public class SaveLoad {
    [Serializable]
    public class PlayerDataV {
        public int LevelTest;
        public bool[] _saveOnLevelVs;
        public int _LevelIndexVs;
        public int _fanaricVs;
        public List<string> _detaleNameFree = new List<string>();
        public List<string> _detaleNamePoint = new List<string>();
        public List<int> _pointNamberId = new List<int>();
        public List<string> _detaleNameInventar = new List<string>();
        public bool[] _keyGetOnlevel;
        public bool[] _zaglushkaDerev;
        public int[] _leveldetaleGetVs;
        public int CurentPlayerHelthSv;
        public bool[] _doorOpenSV;
        public bool _ghostTutorialOk;
        public int _ghostKristall;
        public float _ghostTimer;
        public bool _ghosOk;
        public bool _playerDiedAll;
        public bool _pauseButton;
        public bool _kompasButton;
        public bool[] LevelADSOpen;
        public Dictionary<int, List<PlayerSpaunPoint>> _playerPoss = new Dictionary<int, List<PlayerSpaunPoint>>();
        public Dictionary<int, List<PrefGo>> _diction = new Dictionary<int, List<PrefGo>>();
        public Dictionary<int, List<DoorZaglushka>> _doorzaglushak = new Dictionary<int, List<DoorZaglushka>>();
        public List<EnemySaveData> _enemysData = new List<EnemySaveData>();

        [Serializable]
        public struct Vec3 {
            public float x;
            public float y;
            public float z;
        }

        [Serializable]
        public struct EnemySaveData {
            public Vec3 Position;
        }
    }

    [Serializable]
    public class Datamenu {
        public float _moseSpeed;
        public bool _privasilinkOk;
        public bool _TogleHand;
    }
}

public class SaveLoadBigL {
    [Serializable]
    public class PlayerDataV {
        public float PlPosX;
        public float PlPosY;
        public float PlPosZ;
    }
}
